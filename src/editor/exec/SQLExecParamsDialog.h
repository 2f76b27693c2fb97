// The parameters dialog of statement execution: one row per named parameter
// with its value; empty values bind NULL or an empty string.
#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QTableWidget;

namespace qv {

class TSQLExecParamsDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSQLExecParamsDialog(const QStringList &names, QWidget *parent = nullptr);
    QStringList Values() const;
    bool EmptyAsNull() const;
    QTableWidget *Grid() const { return FGrid; }

    // Shows the dialog; false when it was cancelled.
    static bool Ask(QWidget *parent, const QStringList &names, QStringList &values, bool &emptyAsNull);

private:
    QTableWidget *FGrid;
    QCheckBox *FEmptyNull;
};

} // namespace qv
