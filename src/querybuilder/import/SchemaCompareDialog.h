// The diagram compare dialog: the current diagram against a saved one, table by table,
// with the button that copies the migration script.
#pragma once

#include "querybuilder/import/SchemaMigration.h"

#include <QDialog>

class QCheckBox;
class QTreeWidget;

namespace qv {

class TQBSchemaCompareDialog : public QDialog {
    Q_OBJECT
public:
    explicit TQBSchemaCompareDialog(const std::vector<TQBCompareRow> &rows, QWidget *parent = nullptr);

    QTreeWidget *List() const { return FList; }
    QCheckBox *IncludeDrops() const { return FDrops; }

private:
    QTreeWidget *FList = nullptr;
    QCheckBox *FDrops = nullptr;
};

} // namespace qv
