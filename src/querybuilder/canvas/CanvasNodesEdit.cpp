#include "querybuilder/canvas/QBCanvas.h"

#include "i18n/Langmanager.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/SafeFormat.h"
#include "querybuilder/Ostrivel.h"
#include "querybuilder/OstrivelSql.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace qv {

namespace {

const char *const ReservedWords[] = {
    "SELECT", "FROM",  "WHERE",  "JOIN",     "ON",     "AND",       "OR",        "NOT",     "INSERT",   "UPDATE",
    "DELETE", "MERGE", "CREATE", "DROP",     "ALTER",  "TABLE",     "VIEW",      "INDEX",   "TRIGGER",  "PROCEDURE",
    "FUNCTION", "BEGIN", "END",  "IF",       "ELSE",   "CASE",      "WHEN",      "THEN",    "RETURN",   "AS",
    "IN",     "IS",    "NULL",   "TRUE",     "FALSE",  "BY",        "ORDER",     "GROUP",   "HAVING",   "DISTINCT",
    "ALL",    "ANY",   "EXISTS", "UNION",    "EXCEPT", "INTERSECT", "WITH",      "RECURSIVE", "INTO",   "VALUES",
    "SET",    "FOR",   "FETCH",  "OFFSET",   "LIMIT",  "TOP"};

std::unique_ptr<TQBTable> NewNode(TOstrivel &b)
{
    auto n = std::make_unique<TQBTable>();
    n->Id = b.TakeId();
    return n;
}

// Catalogues that store unquoted names in upper case; the others are asked with the name as given.
bool UpperCaseCatalogue(TSQLDialect d) { return d == sdFirebird || d == sdInterBase || d == sdOracle; }

QString ComposeType(const QString &type, int length)
{
    if (length >= 1 && length <= 31999 && type.toUpper().contains(QLatin1String("CHAR")))
        return type + QStringLiteral("(%1)").arg(length);
    return type;
}

// Columns of a table; false with the driver's message.
bool ReadColumns(const QSqlDatabase &db, TSQLDialect dialect, const QString &table, const QString &schema,
                 std::vector<TQBMetaColumn> &out, QString &error)
{
    if (dialect == sdSQLite) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(QuoteIdentifier(sdSQLite, table)))) {
            error = q.lastError().text();
            return false;
        }
        while (q.next())
            out.push_back({q.value(1).toString().trimmed(), q.value(2).toString()});
        return true;
    }
    const QString full = schema.isEmpty() ? table : schema + QLatin1Char('.') + table;
    const QSqlRecord rec = db.record(full);
    if (db.lastError().isValid()) {
        error = db.lastError().text();
        return false;
    }
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        out.push_back({f.name().trimmed(), ComposeType(QString::fromLatin1(f.metaType().name()).toUpper(),
                                                       f.length() > 0 ? f.length() : 0)});
    }
    return true;
}

bool ReadPrimaryKey(const QSqlDatabase &db, TSQLDialect dialect, const QString &table, const QString &schema,
                    QStringList &out, QString &error)
{
    if (dialect == sdSQLite) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(QuoteIdentifier(sdSQLite, table)))) {
            error = q.lastError().text();
            return false;
        }
        while (q.next())
            if (q.value(5).toInt() > 0)
                out.append(q.value(1).toString().trimmed());
        return true;
    }
    const QSqlIndex pk = db.primaryIndex(schema.isEmpty() ? table : schema + QLatin1Char('.') + table);
    if (db.lastError().isValid()) {
        error = db.lastError().text();
        return false;
    }
    for (int i = 0; i < pk.count(); ++i)
        out.append(pk.fieldName(i).trimmed());
    return true;
}

bool ReadForeignKeys(const QSqlDatabase &db, TSQLDialect dialect, const QString &table, const QString &schema,
                     std::vector<TQBMetaForeignKey> &out, QString &error)
{
    QSqlQuery q(db);
    bool ok = false;
    switch (dialect) {
    case sdSQLite:
        ok = q.exec(QStringLiteral("PRAGMA foreign_key_list(%1)").arg(QuoteIdentifier(sdSQLite, table)));
        if (ok)
            while (q.next())
                out.push_back({q.value(3).toString().trimmed(), q.value(2).toString().trimmed(),
                               q.value(4).toString().trimmed()});
        break;
    case sdPostgreSQL:
    case sdMySQL:
    case sdSQLServer: {
        q.prepare(QLatin1String(
            "SELECT kcu.column_name, ccu.table_name, ccu.column_name FROM information_schema.table_constraints tc "
            "JOIN information_schema.key_column_usage kcu ON tc.constraint_name = kcu.constraint_name "
            "AND tc.table_schema = kcu.table_schema "
            "JOIN information_schema.constraint_column_usage ccu ON ccu.constraint_name = tc.constraint_name "
            "WHERE tc.constraint_type = 'FOREIGN KEY' AND tc.table_name = ?")
            + (schema.isEmpty() ? QString() : QStringLiteral(" AND tc.table_schema = ?")));
        q.addBindValue(table);
        if (!schema.isEmpty())
            q.addBindValue(schema);
        ok = q.exec();
        if (ok)
            while (q.next())
                out.push_back({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                               q.value(2).toString().trimmed()});
        break;
    }
    default:
        return true;  // the catalogue query of this engine comes with its explorer loader
    }
    if (!ok)
        error = q.lastError().text();
    return ok;
}

int FieldIndex(const TQBTable &node, const QString &name)
{
    for (size_t i = 0; i < node.Fields.size(); ++i)
        if (node.Fields[i].Name == name)
            return int(i);
    return -1;
}

} // namespace

QString TQBCanvas::ValidateObjectName(const QString &name)
{
    const QString t = name.trimmed();
    if (t.isEmpty())
        return QStringLiteral("Name cannot be empty");
    const QString u = t.toUpper();
    for (const char *w : ReservedWords)
        if (u == QLatin1String(w))
            return QLatin1Char('"') + name + QStringLiteral("\" is a reserved SQL keyword \u2014 use quotes or rename");
    for (const QChar c : name)
        if (!c.isLetterOrNumber() && c != QLatin1Char('$') && c != QLatin1Char('_'))
            return QStringLiteral("Name contains invalid character '") + c + QLatin1Char('\'');
    if (!name.isEmpty() && name.at(0) >= QLatin1Char('0') && name.at(0) <= QLatin1Char('9'))
        return QStringLiteral("Name cannot start with a digit");
    return QString();
}

int TQBCanvas::AddTable(const QString &name, int x, int y)
{
    const QString err = ValidateObjectName(name);
    if (!err.isEmpty()) {
        ShowMessage(&B, QString(),
                    Tr(QStringLiteral("msg.addtable_error_pre")) + err + Tr(QStringLiteral("msg.addtable_error_suf")));
        return -1;
    }
    auto node = NewNode(B);
    node->Name = name;
    B.PushUndo(B.PickLanguageText(QStringLiteral("Add table"), QStringLiteral("Aggiungi tabella")) + QStringLiteral(" '")
               + name + QLatin1Char('\''));
    if (x >= 0 && y >= 0) {
        node->X = x;
        node->Y = y;
    } else {
        int fx = 0, fy = 0;
        B.FindFreePosition(90, fx, fy);
        node->X = x < 0 ? fx : x;
        node->Y = y < 0 ? fy : y;
    }
    node->Fields.emplace_back(QStringLiteral("ID_") + name, QStringLiteral("INTEGER"), true, false);
    TQBTable *raw = node.get();
    B.Model.Nodes.push_back(std::move(node));
    B.AssignAutoAlias(raw);
    B.SyncEditorSchema();
    B.RefreshSQL();
    Repaint();
    return raw->Id;
}

void TQBCanvas::AddField(int nodeId, const QString &name, const QString &type, bool primaryKey, bool foreignKey)
{
    TQBTable *n = B.FindTable(nodeId);
    if (!n)
        return;
    n->Fields.emplace_back(name, type, primaryKey, foreignKey);
    B.RefreshSQL();
    Repaint();
}

int TQBCanvas::AddAnnotation(const QString &text, int color, int x, int y)
{
    B.SaveUndo();
    auto node = NewNode(B);
    node->Kind = nkNote;
    node->NoteText = text;
    node->NoteColor = color;
    node->Name = QStringLiteral("Nota");
    node->Width = 200;
    if (x >= 0 && y >= 0) {
        node->X = x;
        node->Y = y;
    } else {
        B.FindFreePosition(80, node->X, node->Y);
    }
    const int id = node->Id;
    B.Model.Nodes.push_back(std::move(node));
    B.SyncEditorSchema();
    Repaint();
    return id;
}

int TQBCanvas::AddSubqueryNode(const QString &sql, const QString &alias, int x, int y)
{
    B.SaveUndo();
    auto node = NewNode(B);
    node->Kind = nkSubquery;
    node->SubquerySQL = sql;
    node->Name = alias.isEmpty() ? QStringLiteral("subq") : alias;
    node->Alias = alias;
    node->Width = 220;
    if (x >= 0 && y >= 0) {
        node->X = x;
        node->Y = y;
    } else {
        B.FindFreePosition(120, node->X, node->Y);
    }
    const int id = node->Id;
    B.Model.Nodes.push_back(std::move(node));
    B.SyncEditorSchema();
    B.RefreshSQL();
    Repaint();
    return id;
}

void TQBCanvas::RemoveTable(int nodeId)
{
    auto &nodes = B.Model.Nodes;
    auto it = std::find_if(nodes.begin(), nodes.end(), [&](const auto &n) { return n->Id == nodeId; });
    if (it != nodes.end())
        nodes.erase(it);
    auto &rels = B.Model.Relations;
    rels.erase(std::remove_if(rels.begin(), rels.end(),
                              [&](const auto &r) { return r->FromTable == nodeId || r->ToTable == nodeId; }),
               rels.end());
    // Conditions on the removed node would generate SQL naming a table no longer in FROM.
    std::vector<int> stale;
    for (const auto &w : B.Model.WhereNodes)
        if (!w->IsGroup && w->TableId == nodeId)
            stale.push_back(w->Id);
    auto &where = B.Model.WhereNodes;
    where.erase(std::remove_if(where.begin(), where.end(),
                               [&](const auto &w) {
                                   return std::find(stale.begin(), stale.end(), w->Id) != stale.end();
                               }),
                where.end());
    ForgetRemoved();
    B.RefreshSQL();
    Repaint();
}

void TQBCanvas::RemoveRelation(int relationId)
{
    auto &rels = B.Model.Relations;
    auto it = std::find_if(rels.begin(), rels.end(), [&](const auto &r) { return r->Id == relationId; });
    if (it != rels.end())
        rels.erase(it);
    ForgetRemoved();
    B.RefreshSQL();
    Repaint();
}

void TQBCanvas::DeselectAll()
{
    B.Selection.clear();
    if (B.SelectedNode) {
        B.SelectedNode->Selected = false;
        B.SelectedNode = nullptr;
    }
    Repaint();
}

int TQBCanvas::AddTableFromConnection(TDBConnection *connection, const QString &tableName, const QString &schema,
                                      int x, int y)
{
    if (!connection || !connection->Connected())
        return -1;
    const QString name = TrimControl(tableName);
    if (name.isEmpty())
        return -1;
    const QSqlDatabase db = connection->Database();
    const TSQLDialect dialect = connection->Dialect();
    auto node = NewNode(B);
    node->Name = name;
    node->Schema = schema;
    node->Width = 200;
    node->X = x;
    node->Y = y;

    std::vector<TQBMetaColumn> columns;
    QString error;
    if (!ReadColumns(db, dialect, name, schema, columns, error)) {
        ShowMessage(&B, QString(), Tr(QStringLiteral("msg.addtable_col_error")) + error);
        return -1;
    }
    // Taken once the columns are known, so a failed read leaves no step that changes nothing.
    B.SaveUndo();
    for (const TQBMetaColumn &c : columns)
        node->Fields.emplace_back(c.Name, c.Type, false, false);
    if (node->Fields.empty())
        node->Fields.emplace_back(QStringLiteral("*"), QString(), false, false);

    const QString keyName = UpperCaseCatalogue(dialect) ? name.toUpper() : name;
    QStringList keyProblems;
    QStringList pk;
    if (ReadPrimaryKey(db, dialect, keyName, schema, pk, error)) {
        for (const QString &c : pk) {
            const int i = FieldIndex(*node, c);
            if (i >= 0)
                node->Fields[size_t(i)].PrimaryKey = true;
        }
    } else {
        keyProblems.append(error);
    }
    std::vector<TQBMetaForeignKey> fks;
    if (ReadForeignKeys(db, dialect, keyName, schema, fks, error)) {
        for (const TQBMetaForeignKey &fk : fks) {
            const int i = FieldIndex(*node, fk.Column);
            if (i >= 0)
                node->Fields[size_t(i)].ForeignKey = true;
        }
    } else {
        keyProblems.append(error);
    }

    if (x < 0 || y < 0) {
        int fx = 0, fy = 0;
        B.FindFreePosition(26 * std::min<int>(int(node->Fields.size()), 10) + 64, fx, fy);
        if (x < 0)
            node->X = fx;
        if (y < 0)
            node->Y = fy;
    }
    if (!schema.isEmpty() && !KnownSchemas.contains(schema))
        KnownSchemas.append(schema);
    TQBTable *raw = node.get();
    B.Model.Nodes.push_back(std::move(node));
    B.AssignAutoAlias(raw);
    B.SyncEditorSchema();

    for (const TQBMetaForeignKey &fk : fks) {
        if (fk.RefTable.isEmpty() || fk.RefColumn.isEmpty())
            continue;
        TQBTable *ref = nullptr;
        for (const auto &n : B.Model.Nodes)
            if (n->Name == fk.RefTable) {
                ref = n.get();
                break;
            }
        if (!ref)
            continue;
        const int from = FieldIndex(*raw, fk.Column);
        const int to = FieldIndex(*ref, fk.RefColumn);
        if (from < 0 || to < 0)
            continue;
        const bool dup = std::any_of(B.Model.Relations.begin(), B.Model.Relations.end(), [&](const auto &r) {
            return r->FromTable == raw->Id && r->FromField == from && r->ToTable == ref->Id && r->ToField == to;
        });
        if (!dup)
            AddRelation(raw->Id, from, ref->Id, to, jtInner);
    }
    B.RefreshSQL();
    Repaint();
    if (!keyProblems.isEmpty())
        ShowMessage(&B, QString(),
                    Fmt(B.PickLanguageText(QStringLiteral("The keys of %s could not be read: %s"),
                                           QStringLiteral("Impossibile leggere le chiavi di %s: %s")),
                        name, keyProblems.join(QStringLiteral("; "))));
    return raw->Id;
}

} // namespace qv
