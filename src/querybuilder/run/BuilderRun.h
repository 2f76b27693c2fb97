// Running the query builder's statement: the checks before a run, the
// parameters dialog with a type per value, and the column statistics of a
// diagram field. The rows themselves are shown by TQueryResultsWindow.
#pragma once

#include "platform/SQLDialect.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QTableWidget;

namespace qv {

class TDBConnection;
class TOstrivel;
struct TQBField;

// The types a parameter value can be sent as; pvText is sent as the text typed.
enum TParamValueType { pvText, pvInteger, pvDecimal, pvDate, pvTimestamp, pvCount };
const char *ParamTypeName(TParamValueType t);

// The type a parameter takes from the column it is compared with in the
// statement ("col = :p", "t.col >= :p"), found among the builder's fields; pvText
// when no column of a known type is next to it.
TParamValueType ParamTypeFromColumns(const QString &sql, TSQLDialect dialect, const QString &name,
                                     const QList<QPair<QString, QString>> &columnTypes);

// The statement with every use of a typed parameter wrapped in a CAST to its
// type, so that strict servers compare like with like; the values themselves
// are still bound, never written into the text.
QString TypedParameterStatement(const QString &sql, TSQLDialect dialect, const QStringList &names,
                                const QList<TParamValueType> &types);

// One row per parameter: its name, the type to send it as and its value.
class TBuilderParamsDialog : public QDialog {
    Q_OBJECT
public:
    TBuilderParamsDialog(const QStringList &names, const QList<TParamValueType> &types, QWidget *parent = nullptr);
    QTableWidget *Grid() const { return FGrid; }
    // Trimmed values; an empty one binds NULL.
    QStringList Values() const;
    QList<TParamValueType> Types() const;

private:
    QTableWidget *FGrid;
};

// The builder's run commands. Both show one message, or the results window.
void ExecuteBuilderQuery(TOstrivel &builder, TDBConnection *connection);
void ExecuteBuilderQueryWithParameters(TOstrivel &builder, TDBConnection *connection);

// Column statistics.
// Numeric for the statistics: a number type, not a type whose name merely holds
// a number word (POINT, INTERVAL, ENUM).
bool IsStatsNumericType(const QString &typeText);
QString ColumnStatsStatement(TSQLDialect dialect, const QString &table, const QString &column, bool numeric);

struct TColumnStatsRow {
    QString Label;
    QString Value;
};
// Runs the statistics statement on a session's thread while busy takes no input;
// after a short while a wait with Cancel shows. False with the error when it
// failed or was cancelled (cancelled then tells that the user pressed Cancel).
bool ReadColumnStats(QWidget *busy, TDBConnection *connection, const QString &statement, bool numeric,
                     QList<TColumnStatsRow> *rows, QString *error, bool *cancelled = nullptr);

class TColumnStatsDialog : public QDialog {
    Q_OBJECT
public:
    TColumnStatsDialog(const QString &caption, QWidget *parent = nullptr);
    void ShowRows(const QList<TColumnStatsRow> &rows);
    void ShowError(const QString &message);
    QTableWidget *Grid() const { return FGrid; }

private:
    QString FCaption;
    QTableWidget *FGrid;
};

// Shows the statistics of one field of a diagram node; does nothing when the
// connection, the node or the field is missing.
void AnalyzeBuilderField(TOstrivel &builder, int tableID, int fieldIdx, TDBConnection *connection);

} // namespace qv
