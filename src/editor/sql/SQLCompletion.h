// The SQL editor's completion engine: works out what the caret position asks
// for, collects matching words from the SQL word lists, the schema handed over
// by the explorer or the builder, the aliases and WITH names of the text and
// the snippets, and shows them in a popup under the caret.
#pragma once

#include "editor/sql/SQLEditorTheme.h"
#include "platform/SQLDialect.h"

#include <QObject>
#include <QStringList>
#include <map>
#include <utility>
#include <vector>

class QPlainTextEdit;
class QListWidget;
class QLabel;
class QWidget;

namespace qv {

enum TCompletionKind { ckKeyword = 0, ckDataType, ckFunction, ckTable, ckColumn, ckSnippet };

enum TCompletionContext {
    ccColumn = 1,
    ccTable,
    ccCondition,
    ccOrderGroup,
    ccAlias,
    ccInsertColumns,
    ccGeneral
};

struct TCompletionItem {
    QString Text;
    QString Detail;
    TCompletionKind Kind;
};

class TSQLCompletionEngine : public QObject {
    Q_OBJECT
public:
    // The editor may be null: the list logic then works without a popup.
    TSQLCompletionEngine(QPlainTextEdit *editor, const TSQLEditorTheme *theme, QObject *parent = nullptr);
    ~TSQLCompletionEngine() override;

    QPlainTextEdit *Editor = nullptr;
    const TSQLEditorTheme *Theme = nullptr;
    TSQLDialect Dialect = sdStandard;
    std::map<QString, QString> Aliases;
    QWidget *Popup = nullptr;
    QListWidget *List = nullptr;
    QWidget *DetailBar = nullptr;
    QLabel *DetailLabel = nullptr;
    int WordStart = 0;
    QString Word;
    bool Active = false;
    QStringList Tables;
    std::map<QString, QStringList> Columns;
    QStringList AllColumns;
    // The connection's own procedures and functions; listed after the SQL functions.
    QStringList Routines;
    std::vector<std::pair<QString, QString>> Snippets;
    // The rows of the current list, in list order.
    std::vector<TCompletionItem> Items;
    int SelectedIndex = -1;

    static constexpr int MaxRows = 60;

    void SetSchema(QStringList tables, std::map<QString, QStringList> columns);
    void Update(const QString &word, const QString &text, int caret, bool force);
    // Shows the popup under the caret; across and down place the surface in window.
    void ShowAt(QWidget *window, int across, int down);
    void Hide();
    // Offered each key-down first; true (and key set to 0) when consumed.
    bool HandleKey(int &key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    // The selected row is the word typed so far (letter case aside).
    bool SelectedIsTypedWord() const;
    void Accept();
    void ShowDetail();
    void ApplyTheme();

    static TCompletionContext DetectContext(const QString &text, int caret);
    QString FindFromTable(const QString &text, int caret) const;
    static bool Matches(const QString &candidate, const QString &filter);
    static QString KindMarker(TCompletionKind kind);
    void BuildItems(const QString &word, TCompletionContext context, const QString &table, const QString &text);
    void ScanAliases(const QString &text);
    // The part of Word after its first dot, or the whole word.
    QString FilterText() const;

private:
    struct TColumnEntry {
        QString Text;
        QString Detail;
    };
    std::map<QString, std::vector<TColumnEntry>> FSplitColumns;
    std::vector<TColumnEntry> FAllSplit;
    bool FSplitPending = false;
    void SplitColumns();
    void LoadList();
    void SelectRow(int row);
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace qv
