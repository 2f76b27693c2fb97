#include "explorer/tools/FindUsage.h"

#include "explorer/tools/ToolDialogHelpers.h"
#include "explorer/ExplorerLinks.h"
#include "explorer/ExplorerTree.h"
#include "explorer/SchemaReader.h"
#include "i18n/LanguageManager.h"
#include "platform/Catalog.h"
#include "platform/Colors.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/SafeFormat.h"
#include "platform/SqlQuote.h"
#include "platform/TextTrim.h"
#include "platform/UiFont.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

QString Lit(const QString &text, TSQLDialect d) { return SqlStringLiteral(text, d); }

// A LIKE pattern that finds the name as a substring, its own wildcards taken literally (ESCAPE '!').
QString ContainsPattern(const QString &name, TSQLDialect d)
{
    QString escaped;
    for (const QChar ch : name) {
        if (ch == QLatin1Char('!') || ch == QLatin1Char('%') || ch == QLatin1Char('_')
            || (d == sdSQLServer && ch == QLatin1Char('[')))
            escaped += QLatin1Char('!');
        escaped += ch;
    }
    return Lit(QLatin1Char('%') + escaped + QLatin1Char('%'), d) + QStringLiteral(" ESCAPE '!'");
}

bool IsView(const TUsageRow &row)
{
    return row.Kind.compare(QLatin1String("VIEW"), Qt::CaseInsensitive) == 0
           || row.Kind.compare(QLatin1String("MATERIALIZED VIEW"), Qt::CaseInsensitive) == 0;
}
bool IsRoutine(const TUsageRow &row)
{
    return row.Kind.compare(QLatin1String("PROCEDURE"), Qt::CaseInsensitive) == 0
           || row.Kind.compare(QLatin1String("FUNCTION"), Qt::CaseInsensitive) == 0;
}

QString ChosenOf(const TUsageRow &row)
{
    return row.Schema.isEmpty() ? row.Name : row.Schema + QLatin1Char('.') + row.Name;
}

// The lookup by the chosen name alone, for lines that name no known kind.
QString DefinitionByChosenName(TSQLDialect d, const QString &name)
{
    switch (d) {
    case sdFirebird:
    case sdInterBase:
        return QStringLiteral("SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = UPPER(")
               + Lit(name, d) + QLatin1Char(')');
    case sdSQLServer: return QStringLiteral("SELECT OBJECT_DEFINITION(OBJECT_ID(") + Lit(name, d) + QStringLiteral("))");
    case sdPostgreSQL: return QStringLiteral("SELECT pg_get_functiondef(") + Lit(name, d) + QStringLiteral("::regproc)");
    default: break;
    }
    return QStringLiteral("SELECT ROUTINE_DEFINITION FROM INFORMATION_SCHEMA.ROUTINES WHERE ROUTINE_NAME = ") + Lit(name, d);
}

} // namespace

QString FindUsageSQL(TSQLDialect d, const QString &name)
{
    switch (d) {
    case sdFirebird:
    case sdInterBase:
        return QStringLiteral("SELECT 'PROCEDURE', TRIM(RDB$PROCEDURE_NAME), '', '' FROM RDB$PROCEDURES"
                              " WHERE RDB$PROCEDURE_SOURCE CONTAINING ")
               + Lit(name, d)
               + QStringLiteral(" UNION ALL SELECT 'VIEW', TRIM(RDB$VIEW_NAME), '', '' FROM RDB$VIEW_RELATIONS"
                                " WHERE RDB$RELATION_NAME = ")
               + Lit(name, d) + QStringLiteral(" ORDER BY 1, 2");
    case sdMySQL:
        return QStringLiteral("SELECT ROUTINE_TYPE, ROUTINE_NAME, ROUTINE_SCHEMA, '' FROM INFORMATION_SCHEMA.ROUTINES"
                              " WHERE ROUTINE_DEFINITION LIKE ")
               + ContainsPattern(name, d)
               + QStringLiteral(" UNION ALL SELECT 'VIEW', TABLE_NAME, TABLE_SCHEMA, '' FROM INFORMATION_SCHEMA.VIEWS"
                                " WHERE VIEW_DEFINITION LIKE ")
               + ContainsPattern(name, d) + QStringLiteral(" ORDER BY 1, 2");
    case sdSQLServer:
        return QStringLiteral("SELECT o.type_desc, o.name, SCHEMA_NAME(o.schema_id), '' FROM sys.sql_modules m"
                              " JOIN sys.objects o ON o.object_id = m.object_id WHERE m.definition LIKE ")
               + ContainsPattern(name, d) + QStringLiteral(" ORDER BY o.type_desc, o.name");
    case sdPostgreSQL:
        // pg_proc rather than information_schema: every function is searched, not only the
        // user's own, and the oid keeps overloaded functions apart. A BEGIN ATOMIC body is
        // kept parsed, with an empty prosrc: its text comes from the definition.
        return QStringLiteral("SELECT CASE p.prokind WHEN 'p' THEN 'PROCEDURE' ELSE 'FUNCTION' END, p.proname::text,"
                              " n.nspname::text, p.oid::text FROM pg_catalog.pg_proc p"
                              " JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace"
                              " WHERE p.prokind IN ('f','p') AND n.nspname NOT IN ('pg_catalog','information_schema')"
                              " AND COALESCE(NULLIF(p.prosrc, ''), pg_catalog.pg_get_functiondef(p.oid)) ILIKE ")
               + ContainsPattern(name, d)
               + QStringLiteral(" UNION ALL SELECT CASE c.relkind WHEN 'm' THEN 'MATERIALIZED VIEW' ELSE 'VIEW' END,"
                                " c.relname::text, n.nspname::text, c.oid::text"
                                " FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
                                " WHERE c.relkind IN ('v','m') AND n.nspname NOT IN ('pg_catalog','information_schema')"
                                " AND pg_catalog.pg_get_viewdef(c.oid) ILIKE ")
               + ContainsPattern(name, d) + QStringLiteral(" ORDER BY 1, 2");
    default: break;
    }
    return QStringLiteral("SELECT 'N/A', 'Find usage not supported for this dialect', ''");
}

QString UsageLine(const TUsageRow &row)
{
    return QLatin1Char('[') + row.Kind + QStringLiteral("]  ") + (row.Schema.isEmpty() ? QString() : row.Schema + QLatin1Char('.'))
           + row.Name;
}

TUsageResult RunFindUsage(const TDBConnection &conn, TSQLDialect dialect, const QString &objectName)
{
    TUsageResult r;
    const TMetaRows rows = RunCatalogQuery(conn.Database(), FindUsageSQL(dialect, objectName));
    for (const QVariantList &v : rows.Rows) {
        auto cell = [&v](int i) { return i < v.size() && !v[i].isNull() ? TrimControl(v[i].toString()) : QString(); };
        TUsageRow row{cell(0), cell(1), cell(2), cell(3)};
        r.Lines << UsageLine(row);
        r.Rows.push_back(row);
    }
    if (!rows.Ok)
        r.Lines << Tr(QStringLiteral("msg.error_prefix")) + rows.Error;
    return r;
}

QString UsageChosenName(const QString &line)
{
    const int p = int(line.indexOf(QLatin1Char(']')));
    return TrimControl(p >= 0 ? line.mid(p + 2) : line);
}

QString DefinitionSQL(TSQLDialect d, const TUsageRow &row)
{
    const bool view = IsView(row), routine = IsRoutine(row);
    if (!view && !routine)
        return DefinitionByChosenName(d, ChosenOf(row));
    switch (d) {
    case sdFirebird:
    case sdInterBase:
        // The catalogue gave the exact stored name: no folding.
        return view ? QStringLiteral("SELECT RDB$VIEW_SOURCE FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ") + Lit(row.Name, d)
                    : QStringLiteral("SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = ")
                          + Lit(row.Name, d);
    case sdMySQL:
        return view ? QStringLiteral("SELECT VIEW_DEFINITION FROM INFORMATION_SCHEMA.VIEWS WHERE TABLE_SCHEMA = ")
                          + Lit(row.Schema, d) + QStringLiteral(" AND TABLE_NAME = ") + Lit(row.Name, d)
                    : QStringLiteral("SELECT ROUTINE_DEFINITION FROM INFORMATION_SCHEMA.ROUTINES WHERE ROUTINE_SCHEMA = ")
                          + Lit(row.Schema, d) + QStringLiteral(" AND ROUTINE_NAME = ") + Lit(row.Name, d)
                          + QStringLiteral(" AND ROUTINE_TYPE = ") + Lit(row.Kind.toUpper(), d);
    case sdSQLServer:
        return QStringLiteral("SELECT OBJECT_DEFINITION(OBJECT_ID(") + Lit(QuoteSqlName({row.Schema, row.Name}, d), d)
               + QStringLiteral("))");
    case sdPostgreSQL:
        if (row.Id.isEmpty())
            return DefinitionByChosenName(d, QuoteSqlName({row.Schema, row.Name}, d));
        return view ? QStringLiteral("SELECT CASE c.relkind WHEN 'm' THEN 'CREATE MATERIALIZED VIEW ' ELSE"
                                     " 'CREATE OR REPLACE VIEW ' END || c.oid::regclass::text || ' AS' || chr(10)"
                                     " || pg_catalog.pg_get_viewdef(c.oid, true) FROM pg_catalog.pg_class c WHERE c.oid = ")
                          + Lit(row.Id, d) + QStringLiteral("::oid")
                    : QStringLiteral("SELECT pg_catalog.pg_get_functiondef(") + Lit(row.Id, d) + QStringLiteral("::oid)");
    default: break;
    }
    return DefinitionByChosenName(d, ChosenOf(row));
}

QString LookupDefinition(const TDBConnection &conn, TSQLDialect dialect, const TUsageRow &row)
{
    const TMetaRows rows = RunCatalogQuery(conn.Database(), DefinitionSQL(dialect, row));
    QString text;
    // A failed lookup is not an error of its own: the tab says the text is not available.
    if (rows.Ok && !rows.Rows.empty() && !rows.Rows.front().isEmpty() && !rows.Rows.front().front().isNull())
        text = rows.Rows.front().front().toString();
    if (text.isEmpty())
        text = QStringLiteral("-- definition not available for: ") + ChosenOf(row);
    return text;
}

void ShowFindUsageDialog(TPalvenor *explorer, TDBConnection *conn, const QString &objectName, TSQLDialect dialect)
{
    if (!conn || !conn->Connected())
        return;
    QWidget *parent = explorer ? explorer->window() : nullptr;
    TUsageResult result;
    QString openError;
    if (!RunCatalogReadOffThread(parent, *conn,
                                 [&](const TDBConnection &c) { result = RunFindUsage(c, dialect, objectName); },
                                 &openError))
        result.Lines << Tr(QStringLiteral("msg.error_prefix")) + openError;
    const int n = int(result.Lines.size());

    QDialog form(parent);
    form.setObjectName(QStringLiteral("FindUsageDialog"));
    form.setWindowTitle(Fmt(Tr(n == 1 ? QStringLiteral("deps.fu_title_one") : QStringLiteral("deps.fu_title")), objectName, n));
    form.setStyleSheet(QStringLiteral("QDialog{background:%1}").arg(TColorToQColor(0x0D1117).name()));
    auto *label = new QLabel(Fmt(Tr(n > 0 ? QStringLiteral("deps.fu_header") : QStringLiteral("deps.fu_none")), objectName), &form);
    label->setStyleSheet(QStringLiteral("color:%1").arg(TColorToQColor(0x8090A0).name()));
    auto *list = new QListWidget(&form);
    list->setFont(MonoFont(9));
    list->setStyleSheet(QStringLiteral("QListWidget{background:%1;color:%2}")
                            .arg(TColorToQColor(0x161B22).name(), TColorToQColor(0xC9D1D9).name()));
    list->addItems(result.Lines);
    list->setCurrentRow(-1);
    auto *open = new QPushButton(Tr(QStringLiteral("deps.fu_open")), &form);
    open->setObjectName(QStringLiteral("fuOpen"));
    open->setAutoDefault(false);
    auto *helper = new TFindUsageHelper(&form);
    list->setObjectName(QStringLiteral("fuList"));
    QObject::connect(list, &QListWidget::itemDoubleClicked, helper, [helper, list] { helper->ListDblClick(list); });
    QObject::connect(open, &QPushButton::clicked, helper, [helper, open] { helper->OpenDefinitionClick(open); });
    auto *close = new QPushButton(Tr(QStringLiteral("btn.close")), &form);
    close->setObjectName(QStringLiteral("fuClose"));
    close->setAutoDefault(false);
    QObject::connect(close, &QPushButton::clicked, &form, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(open);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(&form);
    layout->addWidget(label);
    layout->addWidget(list, 1);
    layout->addLayout(buttons);
    form.resize(560, 420);

    if (form.exec() != QDialog::Accepted)
        return;
    const int index = list->currentRow();
    if (index < 0 || !explorer || !explorer->Editor)
        return;
    // Search rows carry kind, schema and name; the error line is looked up by its text.
    const TUsageRow row = index < int(result.Rows.size()) ? result.Rows[size_t(index)]
                                                          : TUsageRow{QString(), UsageChosenName(result.Lines[index]), QString(), QString()};
    const QString text = LookupDefinition(*conn, dialect, row);
    // The tab joins the group of the connection on show (groups go by the slot's id, not its place).
    const int slot = explorer->ActiveSlotIndex;
    const int group = slot >= 0 && slot < int(explorer->Slots.size()) ? explorer->Slots[size_t(slot)].GroupId : -1;
    explorer->Editor->AddTab(ChosenOf(row), text, group);
}

void FindUsage(TPalvenor *explorer, const QString &objectName)
{
    if (!explorer)
        return;
    TDBConnection *conn = explorer->ActiveConnection();
    if (!conn || !conn->Connected()) {
        ShowMessage(explorer->window(), Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.no_connection")));
        return;
    }
    ShowFindUsageDialog(explorer, conn, objectName, explorer->ActiveDialect());
}

} // namespace qv
