// Small shared helpers of the query builder: JSON escaping for its files, statement
// clean-up before execution, the index-coverage test, the snippet filter and dialog labels.
#pragma once

#include <initializer_list>

#include "platform/Colors.h"
#include "querybuilder/QBRecords.h"

#include <QString>
#include <vector>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPainter;
class QWidget;

namespace qv {

class TOstrivel;

QString EscapeJSONString(const QString &text);
QString EscapeJSONText(const QString &text);
QString TrimSQLStatement(const QString &statement);

bool IsColumnIndexed(const TOstrivel &builder, const std::vector<TQBIndexEntry> &indexes, const QString &table,
                     const QString &column);
void FilterSnippetList(const TOstrivel &builder, QListWidget *list, QComboBox *category, QLineEdit *search);
void DrawBadge(QPainter &canvas, const TOstrivel &builder, int x, int y, int width, const QString &caption,
               TColor fill);

QLabel *AddFindRenameLabel(QWidget *dialog, const QString &text, int top);
QLabel *AddSidePanelDialogLabel(QWidget *dialog, const QString &text, int top);
QLabel *AddFunctionWizardLabel(QWidget *dialog, const QString &text, int left, int top);
QLabel *AddFieldDialogLabel(QWidget *dialog, const QString &text, int left, int top);
// A row of buttons pressed to the right edge, after an optional widget on the left.
QHBoxLayout *ButtonRow(std::initializer_list<QWidget *> buttons, QWidget *left = nullptr);
// An ellipse mark in the colour and a caption beside it; returns the caption label.
QLabel *AddCompareLegendItem(QWidget *dialog, TColor color, int left, const QString &caption);

} // namespace qv
