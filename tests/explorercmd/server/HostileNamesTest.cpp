// Names that real schemas hold (another schema, a blank, quotes, non-ASCII letters, a
// reserved word) and an ordinary one, through the explorer's commands from the tree,
// the wizards' scripts, a designer script and the statement generators, on SQLite,
// PostgreSQL, MariaDB and Firebird. Each object is looked up in the engine's catalogue
// afterwards and the stored rows are read back.
#include "../../explorer/ExplorerFixtures.h"
#include "TestSupport.h"
#include "ServerExplorer.h"

#include "designer/SchemaDDLWriter.h"
#include "editor/sql/SQLEditor.h"
#include "explorer/objects/DDLBuilders.h"
#include "explorer/objects/ScriptRunner.h"
#include "explorer/objects/WizardScripts.h"
#include "i18n/LanguageManager.h"
#include "platform/Catalog.h"
#include "platform/Dialogs.h"
#include "platform/SqlQuote.h"
#include "querybuilder/generators/QBStatements.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace qv;
using namespace qvtest;

namespace {

// The names: as typed in a dialog, and as Firebird keeps them where it folds a plain name.
struct TName {
    // Shown through SCOPED_TRACE in the loops over the names, so a failed check tells which name
    // it was working on.
    const char *Label;
    const char *Schema;   // typed before the table name; empty: the default schema
    const char *Table;
    const char *Column;
    const char *FbTable;  // Firebird's catalogue name, null: as typed
    const char *FbColumn;
};

// The order matters to the designer test, which takes the first entry without a schema (customers)
// as the parent of all its foreign keys, and the last (order) as the child it reads back. DropAll
// walks the same array, so a name added here is also cleaned up on PostgreSQL and MariaDB. A null
// Firebird name marks one that is not a plain identifier and therefore keeps its case there.
const TName Names[] = {
    {"ordinary", "", "customers", "name", "CUSTOMERS", "NAME"},
    {"blank", "", "Order Lines", "unit price", nullptr, nullptr},
    {"quotes", "", "it\"em", "O'Neil", nullptr, nullptr},
    {"non-ASCII", "", "na\u00EFve_\u00FC", "gr\u00F6\u00DFe", nullptr, nullptr},
    {"reserved word", "", "order", "group", "ORDER", "GROUP"},
    {"other schema", "qv_other", "stock", "qty", nullptr, nullptr},
};

// A missing field is recorded as a non-fatal failure and the call returns normally, so the dialog
// handler goes on to PressOk and the dialog is still closed.
void Fill(QDialog *d, const QString &edit, const QString &text)
{
    auto *e = d->findChild<QLineEdit *>(edit);
    if (!e) {
        ADD_FAILURE() << "no field " << edit.toStdString();
        return;
    }
    e->setText(text);
}

void PressOk(QDialog *d)
{
    // Without an OK button the dialog is rejected, because a modal dialog left open would block
    // the menu command that opened it and the test would never return.
    if (auto *b = d->findChild<QPushButton *>(QStringLiteral("btnOK")))
        b->click();
    else
        d->reject();
}

// One parameter set of the suite. Driver is read for the server engines only, since SetUp opens
// SQLite by a DriverID of its own. Label also becomes the suffix of the test name, so it must be
// unique and made of letters, digits or underscores.
struct TEngine {
    TSQLDialect D;
    const char *Driver;
    const char *Label;
};

class HostileNames : public ::testing::TestWithParam<TEngine> {
protected:
    // The fixture's own connection, used for scripts and for looking into the catalogue. The tree
    // gets just its parameters (see Attach), so what the tree did is checked from a second
    // connection.
    TDBConnection Conn;
    // Holds a neutral value until SetUp reads the parameter. Nearly every helper branches on it,
    // DropAll included, so it has to be set before any of them is called.
    TSQLDialect D = sdStandard;
    QStringList Errors;  // error boxes the commands showed

    void SetUp() override
    {
        // The helpers find folders by their shown text, such as "Tables" or "Indexes", so the
        // language has to be fixed before a tree is built.
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
        D = GetParam().D;
        QString error;
        if (D == sdSQLite) {
            const QString path = ScratchDir() + QStringLiteral("/hostile_names.db");
            // The file of an earlier run is deleted so that the test starts with an empty
            // database. That is why DropAll needs no branch for SQLite.
            QFile::remove(path);
            Conn.Params = {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + path};
            ASSERT_TRUE(Conn.Open(&error)) << error.toStdString();
        } else {
            // The settings are optional and are dereferenced below, so the code after the macro
            // counts on it to leave SetUp when there are none.
            std::optional<TServerSettings> s = ServerSettingsFor(D);
            QV_REQUIRE_SERVER(s, GetParam().Label);
            if (D == sdFirebird) {
                s->Database = ScratchDir() + QStringLiteral("/hostile_names.fdb");
                ASSERT_TRUE(CreateFirebirdDatabase(s->Database, &error)) << error.toStdString();
            }
            ASSERT_TRUE(OpenServerConnection(Conn, QString::fromLatin1(GetParam().Driver), *s, &error)) << error.toStdString();
        }
        // Cleans up before the test as well as after it: a run that ended early leaves its objects
        // on the server, and CREATE SCHEMA or CREATE DATABASE below would then fail because
        // qv_other exists.
        DropAll();
        if (D == sdPostgreSQL)
            Run("CREATE SCHEMA qv_other");
        else if (D == sdMySQL)
            Run("CREATE DATABASE qv_other");
        // Stands in for the message boxes. Every question is answered with Yes, so a confirmation
        // before a drop lets the command go on, while the texts of errors and warnings are kept
        // for Menu to check. The lambda holds the fixture's pointer, so it must be taken out
        // before the fixture is destroyed.
        SetDialogHook([this](const TDialogRequest &r) {
            if (r.Kind == TDialogKind::Error || r.Kind == TDialogKind::Warning)
                Errors << r.Text;
            TDialogAnswer a;
            a.Button = QMessageBox::Yes;
            return a;
        });
    }
    void TearDown() override
    {
        // The hook points at this fixture and must not outlive it.
        SetDialogHook({});
        // GoogleTest calls TearDown even when SetUp failed or skipped, so there may be no open
        // connection to clean up.
        if (Conn.Connected())
            DropAll();
        Conn.Close();
    }
    void DropAll()
    {
        // Results are ignored here, since Exec records no test failure. CASCADE on the schema
        // takes the table and sequence inside it along, and CASCADE on a table takes the views
        // that read it.
        if (D == sdPostgreSQL) {
            Exec("DROP SCHEMA IF EXISTS qv_other CASCADE");
            for (const TName &n : Names)
                Exec("DROP TABLE IF EXISTS " + QuoteSqlIdent(Cat(n.Table, n.FbTable), D) + " CASCADE");
            // Sequences stand on their own and do not go with the tables. Inside a quoted
            // identifier a quote is doubled, so "seq of it""s" drops the sequence named seq of
            // it"s.
            Exec("DROP SEQUENCE IF EXISTS \"seq of it\"\"s\", \"order\"");
        } else if (D == sdMySQL) {
            Exec("DROP DATABASE IF EXISTS qv_other");
            // The designer test makes tables that refer to customers, the first name in the array.
            // With the checks on, MariaDB would refuse to drop it while the others still exist.
            Exec("SET FOREIGN_KEY_CHECKS = 0");
            for (const TName &n : Names) {
                // Views do not go with their table on MariaDB. The tree test names each view after
                // the typed column, hence the column name here.
                Exec("DROP VIEW IF EXISTS " + QuoteSqlIdent(QString::fromUtf8(n.Column), D));
                Exec("DROP TABLE IF EXISTS " + QuoteSqlIdent(Cat(n.Table, n.FbTable), D));
            }
            Exec("SET FOREIGN_KEY_CHECKS = 1");
        }
    }
    // Decides whether the qv_other entry is run at all; tests skip it on SQLite and Firebird. On
    // MariaDB a schema is a database.
    bool HasSchemas() const { return D == sdPostgreSQL || D == sdMySQL; }
    // The schema the tree gives a table of the default one.
    QString DefaultSchema()
    {
        // SQLite and Firebird have no query here and yield an empty string, which means a name
        // without a schema part.
        const QString sql = D == sdPostgreSQL ? "SELECT current_schema()" : D == sdMySQL ? "SELECT DATABASE()" : QString();
        return sql.isEmpty() ? QString() : Rows(sql).front().front();
    }

    // The catalogue's name of a typed name.
    QString Cat(const char *typed, const char *fb) const
    {
        // On Firebird customers gives CUSTOMERS, while Order Lines has a null Firebird name and
        // comes back as typed. On the other engines the second argument is ignored.
        return QString::fromUtf8(D == sdFirebird && fb ? fb : typed);
    }
    QString Fold(const char *plain) const
    {
        // For the tests' own plain names: id becomes ID on Firebird and stays id elsewhere. A name
        // that needs quotes, such as a-b, must not be passed through it, because it would be
        // upper-cased although the engine keeps it.
        return D == sdFirebird ? QString::fromLatin1(plain).toUpper() : QString::fromLatin1(plain);
    }

    bool Exec(const QString &sql, QString *error = nullptr)
    {
        // Sends one statement straight to the driver and leaves the judgement to the caller:
        // DropAll ignores a refusal, the keyword test collects it with its text. Run, by contrast,
        // goes through the explorer's script runner and turns a refusal into a test failure.
        QSqlQuery q(Conn.Database());
        const bool ok = q.exec(sql);
        if (!ok && error)
            *error = q.lastError().text();
        return ok;
    }
    void Run(const QString &sql)
    {
        // A fatal assertion returns from the function it stands in, so after a failed script the
        // calling test is marked as failed but carries on with its next line.
        const TScriptResult r = RunSqlScript(&Conn, sql);
        ASSERT_TRUE(r.Ok) << r.Message.toStdString() << "\n" << sql.toStdString();
    }
    // Rows of a query with positional values bound.
    std::vector<QStringList> Rows(const QString &sql, const QVariantList &values = {})
    {
        // A statement that cannot be prepared or run adds a failure and gives no rows, so callers
        // that expect rows should check for an empty result before indexing into it.
        std::vector<QStringList> out;
        QSqlQuery q(Conn.Database());
        bool ok = q.prepare(sql);
        for (int i = 0; ok && i < values.size(); ++i)
            q.addBindValue(values[i]);
        if (!(ok && q.exec())) {
            ADD_FAILURE() << q.lastError().text().toStdString() << "\n" << sql.toStdString();
            return out;
        }
        while (q.next()) {
            QStringList r;
            // Values are compared as text. SQL NULL becomes the word NULL, so it differs from an
            // empty string. Trimming removes the blanks with which Firebird pads its fixed-length
            // catalogue names, and would also remove blanks at either end of stored data.
            for (int i = 0; i < q.record().count(); ++i)
                r << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString().trimmed());
            out.push_back(r);
        }
        return out;
    }
    int Count(const QString &sql, const QVariantList &values)
    {
        const std::vector<QStringList> r = Rows(sql, values);
        // A failed query gives -1, which matches neither the 0 nor the 1 the tests expect; an
        // ordinary COUNT gives one row even when nothing matches.
        return r.empty() ? -1 : r[0][0].toInt();
    }
    // The catalogue's name of a name typed unquoted into a dialog: folded where it reads
    // as a regular identifier of the engine (a reserved word too, quoted in that case),
    // kept as typed otherwise.
    QString Expected(const QString &typed) const
    {
        // Firebird accepts only ASCII letters in an unquoted name. IDX_CUSTOMERS matches, while
        // IDX_naïve_ü and IDX_Order Lines do not and keep their case.
        static const QRegularExpression ascii(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
        // PostgreSQL also accepts letters beyond ASCII in an unquoted name, so here IDX_naïve_ü
        // counts as a regular identifier and is folded, to idx_naïve_ü.
        static const QRegularExpression letters(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_$]*$"));
        if (D == sdFirebird && ascii.match(typed).hasMatch())
            return typed.toUpper();
        if (D == sdPostgreSQL && letters.match(typed).hasMatch()) {
            QString out = typed;
            // Only A to Z are lowered, one by one, instead of calling toLower on the whole string:
            // a letter such as Ü keeps its case.
            for (QChar &c : out)
                if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                    c = c.toLower();
            return out;
        }
        // SQLite and MariaDB end up here for every name, as do the names of the other two engines
        // that need quotes, such as IDX_it"em.
        return typed;
    }

    // The column names of a table, in order, from the catalogue.
    QStringList Columns(const QString &schema, const QString &table)
    {
        // An unknown table is no error but an empty list, which the tree test uses to show that a
        // table was dropped. A query that fails also gives an empty list, but Rows has recorded a
        // failure by then.
        QString sql;
        QVariantList v;
        switch (D) {
        case sdPostgreSQL:
            // NULLIF turns an empty schema into NULL and COALESCE then puts the current schema in
            // its place, so callers can pass an empty string for the default one.
            sql = "SELECT column_name FROM information_schema.columns WHERE table_schema = COALESCE(NULLIF(?, ''), "
                  "current_schema()) AND table_name = ? ORDER BY ordinal_position";
            v = {schema, table};
            break;
        case sdMySQL:
            sql = "SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = COALESCE(NULLIF(?, ''), "
                  "DATABASE()) AND TABLE_NAME = ? ORDER BY ORDINAL_POSITION";
            v = {schema, table};
            break;
        case sdFirebird:
            // Firebird and SQLite look the table up by name alone; the schema argument plays no
            // part in their queries.
            sql = "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? ORDER BY RDB$FIELD_POSITION";
            v = {table};
            break;
        default:
            sql = "SELECT name FROM pragma_table_info(?) ORDER BY cid";
            v = {table};
            break;
        }
        QStringList out;
        for (const QStringList &r : Rows(sql, v))
            out << r[0];
        return out;
    }

    // The values are used as indexes into the four query arrays of Exists, so a new kind, or
    // another order, has to be carried through all of them.
    enum TKind { kIndex, kTrigger, kView, kSequence, kConstraint };
    // How many objects of the kind carry the name, in the schema (the default one when empty).
    int Exists(TKind kind, const QString &schema, const QString &name)
    {
        // Every query takes two values, the schema first and the name second, because Exists binds
        // the same pair whatever the engine. The names are compared exactly, so a wrongly folded
        // name counts as missing.
        static const char *const pg[] = {
            "SELECT COUNT(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind = 'i' AND "
            "n.nspname = COALESCE(NULLIF(?, ''), current_schema()) AND c.relname = ?",
            "SELECT COUNT(*) FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid JOIN pg_namespace n ON n.oid = "
            "c.relnamespace WHERE n.nspname = COALESCE(NULLIF(?, ''), current_schema()) AND t.tgname = ?",
            "SELECT COUNT(*) FROM pg_views WHERE schemaname = COALESCE(NULLIF(?, ''), current_schema()) AND viewname = ?",
            "SELECT COUNT(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind = 'S' AND "
            "n.nspname = COALESCE(NULLIF(?, ''), current_schema()) AND c.relname = ?",
            "SELECT COUNT(*) FROM pg_constraint c JOIN pg_namespace n ON n.oid = c.connamespace WHERE "
            "n.nspname = COALESCE(NULLIF(?, ''), current_schema()) AND c.conname = ?"};
        // STATISTICS holds a row for each column of an index, so names are counted distinct; an
        // index on two columns would otherwise count as 2.
        static const char *const my[] = {
            "SELECT COUNT(DISTINCT INDEX_NAME) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = "
            "COALESCE(NULLIF(?, ''), DATABASE()) AND INDEX_NAME = ?",
            "SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = COALESCE(NULLIF(?, ''), DATABASE()) "
            "AND TRIGGER_NAME = ?",
            "SELECT COUNT(*) FROM information_schema.VIEWS WHERE TABLE_SCHEMA = COALESCE(NULLIF(?, ''), DATABASE()) AND "
            "TABLE_NAME = ?",
            "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = COALESCE(NULLIF(?, ''), DATABASE()) AND "
            "TABLE_TYPE = 'SEQUENCE' AND TABLE_NAME = ?",
            "SELECT COUNT(*) FROM information_schema.TABLE_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = COALESCE(NULLIF(?, ''), "
            "DATABASE()) AND CONSTRAINT_NAME = ?"};
        // Without schemas on this engine, the comparison with '' uses up the first bound value and
        // makes a lookup in a named schema find nothing. A filled RDB$VIEW_BLR tells a view from a
        // table in RDB$RELATIONS.
        static const char *const fb[] = {
            "SELECT COUNT(*) FROM RDB$INDICES WHERE ? = '' AND RDB$INDEX_NAME = ?",
            "SELECT COUNT(*) FROM RDB$TRIGGERS WHERE ? = '' AND RDB$TRIGGER_NAME = ?",
            "SELECT COUNT(*) FROM RDB$RELATIONS WHERE ? = '' AND RDB$VIEW_BLR IS NOT NULL AND RDB$RELATION_NAME = ?",
            "SELECT COUNT(*) FROM RDB$GENERATORS WHERE ? = '' AND RDB$GENERATOR_NAME = ?",
            "SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE ? = '' AND RDB$CONSTRAINT_NAME = ?"};
        // COALESCE lets a NULL schema pass as an empty one. The last two entries are null because
        // SQLite has no sequences and does not list foreign keys in sqlite_master.
        static const char *const lite[] = {
            "SELECT COUNT(*) FROM sqlite_master WHERE COALESCE(?, '') = '' AND type = 'index' AND name = ?",
            "SELECT COUNT(*) FROM sqlite_master WHERE COALESCE(?, '') = '' AND type = 'trigger' AND name = ?",
            "SELECT COUNT(*) FROM sqlite_master WHERE COALESCE(?, '') = '' AND type = 'view' AND name = ?", nullptr, nullptr};
        const char *const *t = D == sdPostgreSQL ? pg : D == sdMySQL ? my : D == sdFirebird ? fb : lite;
        // Gives -1 for a kind the engine has no query for, so such a check fails instead of
        // passing as "not there"; callers leave those kinds out for SQLite.
        return t[kind] ? Count(QString::fromLatin1(t[kind]), {schema, name}) : -1;
    }

    // The explorer on a connection of its own, statements run at once.
    void Attach(TPalvenor &tree, TRecordingEditor &editor)
    {
        // Set before the connection is attached, so that the commands run their statements instead
        // of leaving them in the editor, and the catalogue can be checked right after each one.
        tree.AutoExecuteDDL = true;
        AttachServer(tree, editor, Conn.Params, D);
    }
    // A node of a folder of the connection, found by its shown text; null (and a failure) when not listed.
    QTreeWidgetItem *Listed(TPalvenor &tree, const QString &folder, const QString &text, QTreeWidgetItem *under = nullptr)
    {
        // Without a parent node the search starts at the connection, which the tests know as srv;
        // with one, it looks for the folder under that node, as for the indexes of a table.
        QTreeWidgetItem *top = under ? under : Expand(tree, ConnectionNode(tree, QStringLiteral("srv")));
        QTreeWidgetItem *f = Child(top, folder);
        if (!f) {
            ADD_FAILURE() << "no folder " << folder.toStdString() << " in " << ChildTexts(top).join(" | ").toStdString();
            return nullptr;
        }
        // The folder is reset before its children are read, so that the search does not rest on
        // what was listed before the last command.
        tree.ResetNode(f);
        for (int i = 0; i < f->childCount(); ++i) {
            const QString shown = f->child(i)->text(0);
            // The shown text may go on after the name, but only following a blank, so stock does
            // not match stocks. The comparison minds case and the first match wins. The node found
            // also becomes the tree's context node, the one the next Menu call works on.
            if (shown == text || shown.startsWith(text + QLatin1Char(' ')))
                return tree.ContextNode = f->child(i);
        }
        ADD_FAILURE() << text.toStdString() << " not in " << ChildTexts(f).join(" | ").toStdString();
        return nullptr;
    }
    // Runs a menu entry; an error box it shows is a failure.
    void Menu(TPalvenor &tree, const char *key)
    {
        // Clears what earlier commands left, so the check below concerns this entry alone. The
        // entry runs on the tree's context node, so Listed or an assignment has to set that first,
        // and a handler for a modal dialog must be registered with WhenModal before this call.
        Errors.clear();
        tree.RunMenuEntry(QString::fromLatin1(key));
        EXPECT_TRUE(Errors.isEmpty()) << key << ": " << Errors.join("\n").toStdString();
    }
};

// Every command of a table node, from the tree, with the dialogs' default names built from
// the table and the names typed into them.
TEST_P(HostileNames, ExplorerCommandsOfTheTree)
{
    for (const TName &n : Names) {
        SCOPED_TRACE(n.Label);
        const QString schema = QString::fromLatin1(n.Schema);
        if (!schema.isEmpty() && !HasSchemas())
            continue;
        const QString table = Cat(n.Table, n.FbTable), column = Cat(n.Column, n.FbColumn);
        // The name as a user would type it, without quotes: qv_other.stock or Order Lines. It is
        // up to the wizard to split, fold and quote it, and the catalogue check below compares the
        // outcome with the expected names.
        const QString typed = (schema.isEmpty() ? QString() : schema + ".") + QString::fromUtf8(n.Table);
        // The create-table wizard's script: the key and the typed column.
        const std::vector<TCreateColumnDef> cols = {{"id", "INTEGER", "", "", true, true},
                                                    {QString::fromUtf8(n.Column), "VARCHAR", "40", "", false, false},
                                                    {"ref_id", "INTEGER", "", "", false, false}};
        const TScriptResult made = RunSqlScriptAtomic(&Conn, WizardCreateTableSQL(typed, cols, D));
        ASSERT_TRUE(made.Ok) << made.Message.toStdString();
        EXPECT_EQ(Columns(schema, table), (QStringList{Fold("id"), column, Fold("ref_id")}));
        // The statement uses quoted catalogue names, so it does not depend on folding. ref_id is
        // left NULL, which lets the foreign key be added later without this row breaking it.
        Run("INSERT INTO " + QuoteSqlName({schema, table}, D) + " (" + QuoteSqlIdent(Fold("id"), D) + ", "
            + QuoteSqlIdent(column, D) + ") VALUES (1, 'it''s')");

        TPalvenor tree;
        TRecordingEditor editor;
        // A fatal failure inside the helper would end only the helper; this wrapper ends the test
        // too.
        ASSERT_NO_FATAL_FAILURE(Attach(tree, editor));
        // Tables of another schema show it: on MariaDB the tree lists the connection's database only.
        const QString shown = schema.isEmpty() ? table : schema + "." + table;
        if (D == sdMySQL && !schema.isEmpty()) {
            // On MariaDB the qv_other entry ends here: the wizard's table and the insert have been
            // checked, and the table is dropped by script because the tree has no node for it.
            Run(DropTableSQL(TDdlName(schema, table), false, D));
            continue;
        }
        // Looks the table up again and makes it the context node. It is called before each command
        // on the table, because the commands on an index, trigger or constraint leave the context
        // elsewhere.
        auto tableNode = [&] { return Listed(tree, QStringLiteral("Tables"), shown); };
        ASSERT_TRUE(tableNode());
        // An object made under the table: in the catalogue, listed in the table's folder,
        // and gone after the menu entries run on its node.
        auto underTable = [&](TKind kind, const QString &name, const char *folder, std::initializer_list<const char *> menus) {
            // The last menu entry given has to be the one that drops the object, since the final
            // check expects none left. The early returns leave only this lambda, and the failure
            // has been recorded by Listed.
            EXPECT_EQ(Exists(kind, schema, name), 1) << name.toStdString();
            if (!tableNode())
                return;
            Expand(tree, tree.ContextNode);
            if (!Listed(tree, QString::fromLatin1(folder), name, tree.ContextNode))
                return;
            for (const char *m : menus)
                Menu(tree, m);
            EXPECT_EQ(Exists(kind, schema, name), 0) << name.toStdString();
        };

        Menu(tree, "pop.select_top");
        ASSERT_FALSE(editor.Tabs.empty());
        // The expected text comes from the same builder, so this checks the names the tree passes
        // to it and not the wording of the SELECT. For the default schema the tree is expected to
        // pass its real name.
        EXPECT_EQ(editor.Tabs.back().Sql,
                  SelectTopSQL(TDdlName(schema.isEmpty() ? DefaultSchema() : schema, table), tree.SelectTopRows, D));

        // Index with the dialog's default name IDX_<table> on the typed column.
        WhenModal([&](QDialog *d) {
            // A column with a blank or a quote is typed already quoted; the others are typed bare.
            // So group reaches the dialog as a plain reserved word and the command has to quote it
            // itself.
            Fill(d, QStringLiteral("edtColumns"), QString::fromUtf8(n.Column).contains(QRegularExpression("[ '\"]"))
                                                       ? QuoteSqlIdent(column, D) : QString::fromUtf8(n.Column));
            PressOk(d);
        });
        Menu(tree, "pop.create_index");
        // The expected name starts from the catalogue's table name: IDX_CUSTOMERS on Firebird,
        // idx_customers on PostgreSQL, IDX_customers on SQLite and MariaDB.
        underTable(kIndex, Expected("IDX_" + table), "Indexes", {"pop.rebuild_index", "pop.drop_index"});

        // Trigger from the wizard with its default name TRG_<table> and a blank body.
        ASSERT_TRUE(tableNode());
        WhenModal([&](QDialog *d) {
            // The body is emptied on purpose: the trigger still has to be accepted by the engine
            // and appear in the catalogue.
            if (auto *body = d->findChild<QPlainTextEdit *>(QStringLiteral("memBody")))
                body->setPlainText(QString());
            PressOk(d);
        });
        Menu(tree, "pop.create_trigger");
        if (D == sdPostgreSQL || D == sdFirebird)
            underTable(kTrigger, Expected("TRG_" + table), "Triggers",
                       {"pop.disable_trigger", "pop.enable_trigger", "pop.drop_trigger"});
        else
            underTable(kTrigger, Expected("TRG_" + table), "Triggers", {"pop.drop_trigger"});

        // A foreign key to the table itself, named FK_<table>; SQLite adds none by ALTER TABLE.
        if (D != sdSQLite) {
            ASSERT_TRUE(tableNode());
            WhenModal([&](QDialog *d) {
                Fill(d, QStringLiteral("edtColumns"), QStringLiteral("ref_id"));
                // The referenced table is typed with its quotes and schema, while ref_id and id
                // are typed bare and have to be folded by the command, to REF_ID and ID on
                // Firebird.
                Fill(d, QStringLiteral("edtRefTable"), QuoteSqlName({schema, table}, D));
                Fill(d, QStringLiteral("edtRefColumns"), QStringLiteral("id"));
                PressOk(d);
            });
            Menu(tree, "pop.add_fk");
            underTable(kConstraint, Expected("FK_" + table), "Constraints", {"pop.drop_constraint"});
        }

        // A view named as the column was typed (a reserved word among them), reading the table.
        const QString viewTyped = (schema.isEmpty() ? QString() : schema + ".") + QString::fromUtf8(n.Column);
        const QString view = Expected(QString::fromUtf8(n.Column));
        WhenModal([&](QDialog *d) {
            Fill(d, QStringLiteral("edtView"), viewTyped);
            // This field is an SQL editor and not a line edit, so Fill cannot find it.
            if (auto *e = d->findChild<TSQLEditor *>(QStringLiteral("edtSelect")))
                e->SetText("SELECT " + QuoteSqlIdent(column, D) + " FROM " + QuoteSqlName({schema, table}, D));
            PressOk(d);
        });
        Menu(tree, "pop.create_view");
        EXPECT_EQ(Exists(kView, schema, view), 1) << view.toStdString();
        // The view has to go before its table: PostgreSQL and Firebird refuse a plain DROP TABLE
        // while a view still reads it.
        if (Listed(tree, QStringLiteral("Views"), schema.isEmpty() ? view : schema + "." + view)) {
            Menu(tree, "pop.drop_view");
            EXPECT_EQ(Exists(kView, schema, view), 0);
        }

        // Drop the table from its node.
        ASSERT_TRUE(tableNode());
        Menu(tree, "pop.drop_table");
        EXPECT_TRUE(Columns(schema, table).isEmpty());
        tree.CloseAllConnections();
    }
}

// Sequences typed with a quote, and one outside the default schema: listed apart from
// their schema, reset and dropped by the tree's commands.
TEST_P(HostileNames, SequencesOfTheTree)
{
    if (D != sdPostgreSQL && D != sdFirebird)
        GTEST_SKIP() << "the tree lists sequences on PostgreSQL and Firebird";
    struct Case {
        const char *Typed;
        const char *Schema;
        const char *Name;
    } cases[] = {{"seq of it\"s", "", "seq of it\"s"}, {"qv_other.seq_other", "qv_other", "seq_other"},
                 {"order", "", "order"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Typed);
        const QString schema = QString::fromLatin1(c.Schema);
        if (!schema.isEmpty() && D != sdPostgreSQL)
            continue;
        // Of the typed names only order is a regular identifier on Firebird and gets folded; the
        // one with blanks and a quote is kept as typed.
        const QString name = D == sdFirebird && QLatin1String(c.Name) == QLatin1String("order") ? QStringLiteral("ORDER")
                                                                                             : QString::fromLatin1(c.Name);
        TPalvenor tree;
        TRecordingEditor editor;
        ASSERT_NO_FATAL_FAILURE(Attach(tree, editor));
        const QString folder = D == sdFirebird ? QStringLiteral("Generators") : QStringLiteral("Sequences");
        QTreeWidgetItem *top = Expand(tree, ConnectionNode(tree, QStringLiteral("srv")));
        // The create command runs on the folder itself, so the context node is set by hand; Listed
        // would look for a sequence that does not exist yet.
        tree.ContextNode = Child(top, folder);
        WhenModal([&](QDialog *d) {
            Fill(d, QStringLiteral("edtName"), QString::fromLatin1(c.Typed));
            PressOk(d);
        });
        Menu(tree, "pop.create_seq");
        EXPECT_EQ(Exists(kSequence, schema, name), 1);
        const QString shown = schema.isEmpty() ? name : schema + "." + name;
        ASSERT_TRUE(Listed(tree, folder, shown));
        WhenModal([&](QDialog *d) {
            Fill(d, QStringLiteral("edtValue"), QStringLiteral("41"));
            PressOk(d);
        });
        Menu(tree, "pop.reset_seq");
        // regclass reads its text by the rules for identifiers, so the bound value is the quoted
        // name; a bare one would be folded or fail at the blank. Firebird takes the name only as
        // part of the statement, and RDB$DATABASE serves as a table with one row.
        const QString next = D == sdPostgreSQL ? "SELECT nextval(?::regclass)" : "SELECT NEXT VALUE FOR " + QuoteSqlIdent(name, D) + " FROM RDB$DATABASE";
        // Firebird 3 counts on from the value, PostgreSQL begins with it.
        const std::vector<QStringList> after = Rows(next, D == sdPostgreSQL ? QVariantList{QuoteSqlName({schema, name}, D)} : QVariantList{});
        EXPECT_EQ(after.empty() ? QString() : after.front().value(0), D == sdFirebird ? "42" : "41");
        ASSERT_TRUE(Listed(tree, folder, shown));
        Menu(tree, "pop.drop_seq");
        EXPECT_EQ(Exists(kSequence, schema, name), 0) << "dropped, not only a notice";
        tree.CloseAllConnections();
    }
}

// The statement generators on a table with the names as columns beside "a-b" and "b":
// each parameter binds the value of its own column.
TEST_P(HostileNames, GeneratedRowStatementsStoreWhatWasBound)
{
    for (const TName &n : Names) {
        SCOPED_TRACE(n.Label);
        const QString schema = QString::fromLatin1(n.Schema);
        if (!schema.isEmpty() && !HasSchemas())
            continue;
        const QString table = Cat(n.Table, n.FbTable), column = Cat(n.Column, n.FbColumn);
        const QString id = Fold("id"), b = Fold("b");
        // The column a-b is there because :a-b would be read as a parameter a followed by minus b.
        // Next to it, b holds a different number, so values that got mixed up show when the row is
        // read back.
        Run("CREATE TABLE " + QuoteSqlName({schema, table}, D) + " (" + QuoteSqlIdent(id, D) + " INTEGER NOT NULL PRIMARY KEY, "
            + QuoteSqlIdent(column, D) + " VARCHAR(40), " + QuoteSqlIdent("a-b", D) + " INTEGER, " + QuoteSqlIdent(b, D)
            + " INTEGER)");
        TQBModel m;
        auto node = std::make_unique<TQBTable>();
        // This number is what the Generate calls below pass to pick the table.
        node->Id = 1;
        node->Name = table;
        node->Schema = schema;
        node->Fields = {TQBField{}, TQBField{}, TQBField{}, TQBField{}};
        const QString names[] = {id, column, QStringLiteral("a-b"), b};
        const char *types[] = {"INTEGER", "VARCHAR(40)", "INTEGER", "INTEGER"};
        for (int i = 0; i < 4; ++i) {
            node->Fields[size_t(i)].Name = names[i];
            node->Fields[size_t(i)].Type = QString::fromLatin1(types[i]);
        }
        // The generated UPDATE and DELETE find their row by this key, so it has to match the
        // PRIMARY KEY of the table created above.
        node->Fields[0].PrimaryKey = true;
        m.Nodes.push_back(std::move(node));
        const TQBStatementGenerator g(m, D, nullptr);

        // Binds each parameter by its name, the values in the order the parameters first appear.
        auto exec = [&](const QString &sql, const QVariantList &values) {
            QSqlQuery q(Conn.Database());
            QString stmt = sql.trimmed();
            // The driver gets a single prepared statement, so the closing semicolon is cut off.
            if (stmt.endsWith(';'))
                stmt.chop(1);
            ASSERT_TRUE(q.prepare(stmt)) << q.lastError().text().toStdString() << "\n" << stmt.toStdString();
            // Parameter names are matched in ASCII only. For größe the generator has to make up an
            // ASCII name; otherwise only the part up to the ö would be captured and the binding
            // would fail.
            static const QRegularExpression p(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
            QStringList seen;
            for (auto it = p.globalMatch(stmt); it.hasNext();) {
                const QString name = it.next().captured(1);
                // A parameter that occurs twice, as may happen in an upsert, is listed once and
                // bound once, so callers give one value for each distinct name.
                if (!seen.contains(name))
                    seen << name;
            }
            // Guards the indexing below. It leaves only the lambda, so the statement is not run
            // and the comparison after it fails as well.
            ASSERT_EQ(seen.size(), values.size()) << stmt.toStdString();
            for (int i = 0; i < seen.size(); ++i)
                q.bindValue(':' + seen[i], values[i]);
            EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString() << "\n" << stmt.toStdString();
        };
        const QString read = "SELECT " + QuoteSqlIdent(column, D) + ", " + QuoteSqlIdent("a-b", D) + ", " + QuoteSqlIdent(b, D)
                             + " FROM " + QuoteSqlName({schema, table}, D) + " WHERE " + QuoteSqlIdent(id, D) + " = ?";
        exec(g.GenerateInsert(1), {1, QStringLiteral("it's \u00FC"), 5, 2});
        EXPECT_EQ(Rows(read, {1}), (std::vector<QStringList>{{"it's \u00FC", "5", "2"}}));
        // The key comes last here because it stands in the WHERE clause, after the assigned
        // columns: the typed column gets v2, a-b gets 7, b gets 3, for the row with id 1.
        exec(g.GenerateUpdate(1), {QStringLiteral("v2"), 7, 3, 1});
        EXPECT_EQ(Rows(read, {1}), (std::vector<QStringList>{{"v2", "7", "3"}}));
        const QString upsert = g.GenerateUpsert(1, -1);
        // The same statement is run twice with key 2: the first run inserts the row, the second
        // must update it, so reading it back gives again, 9 and 6.
        exec(upsert, {2, QStringLiteral("new"), 8, 4});
        exec(upsert, {2, QStringLiteral("again"), 9, 6});
        EXPECT_EQ(Rows(read, {2}), (std::vector<QStringList>{{"again", "9", "6"}})) << upsert.toStdString();
        // Two rows of four columns need eight distinct parameters. Reading the second row shows
        // that its values did not come from the first.
        exec(g.GenerateMultiRowInsert(1, 2), {3, QStringLiteral("r3"), 30, 31, 4, QStringLiteral("r4"), 40, 41});
        EXPECT_EQ(Rows(read, {4}), (std::vector<QStringList>{{"r4", "40", "41"}}));
        exec(g.GenerateDelete(1), {3});
        // Rows 1, 2, 3 and 4 were stored and 3 was deleted, which leaves three.
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM " + QuoteSqlName({schema, table}, D)), (std::vector<QStringList>{{"3"}}));
        Run(DropTableSQL(TDdlName(schema, table), false, D));
    }
}

// A designer schema of the names, its script run by the explorer's runner: every table,
// column, key, index and foreign key is in the catalogue under the name it was given.
TEST_P(HostileNames, DesignerScriptMakesWhatItNames)
{
    TSDSchema schema;
    QStringList tables;
    for (const TName &n : Names) {
        // The first character of the schema is zero when the string is empty, so only the entry
        // for another schema is skipped.
        if (*n.Schema)
            continue;
        TSDTable t;
        t.Name = QString::fromUtf8(n.Table);
        TSDColumn id;
        id.Name = QStringLiteral("id");
        id.Type = ctInteger;
        id.PrimaryKey = true;
        id.Nullable = false;
        TSDColumn c;
        c.Name = QString::fromUtf8(n.Column);
        c.Type = ctVarChar;
        c.Length = 40;
        // Copied from the key so that both sides of the foreign key have the same type, then made
        // an ordinary column that may be NULL, which the parent row needs.
        TSDColumn ref = id;
        ref.Name = QStringLiteral("parent id");
        ref.PrimaryKey = false;
        ref.Nullable = true;
        t.Columns = {id, c, ref};
        t.Indexes = {TSDIndex{QStringLiteral("ix ") + t.Name, false, {c.Name}, QString()}};
        // The first table gets no foreign key, and each later one refers to it. The test runs
        // before the table is appended, so the front is the parent and not the table itself.
        if (!schema.Tables.isEmpty())
            schema.ForeignKeys << TSDForeignKey{QStringLiteral("fk ") + t.Name, t.Name, {ref.Name}, schema.Tables.front().Name,
                                                {QStringLiteral("id")}, faCascade, faNoAction};
        schema.Tables << t;
        tables << t.Name;
    }
    const QString script = SchemaToDDL(schema, D);
    const TScriptResult r = RunSqlScript(&Conn, script);
    ASSERT_TRUE(r.Ok) << r.Message.toStdString() << "\n" << script.toStdString();
    for (const TName &n : Names) {
        if (*n.Schema)
            continue;
        SCOPED_TRACE(n.Label);
        // The designer writes every name quoted: the catalogue holds it as written.
        const QString table = QString::fromUtf8(n.Table);
        EXPECT_EQ(Columns(QString(), table), (QStringList{"id", QString::fromUtf8(n.Column), "parent id"}));
        EXPECT_EQ(Exists(kIndex, QString(), "ix " + table), 1);
        // The first table has no foreign key, and Exists has no constraint query for SQLite; there
        // the cascade below is what shows that the key works.
        if (D != sdSQLite && table != tables.front())
            EXPECT_EQ(Exists(kConstraint, QString(), "fk " + table), 1);
    }
    // A row of a child goes with its parent.
    const QString parent = QuoteSqlIdent(tables.front(), D), child = QuoteSqlIdent(tables.back(), D);
    Run("INSERT INTO " + parent + " (" + QuoteSqlIdent("id", D) + ") VALUES (1)");
    Run("INSERT INTO " + child + " (" + QuoteSqlIdent("id", D) + ", " + QuoteSqlIdent("parent id", D) + ") VALUES (5, 1)");
    // SQLite enforces foreign keys only when a connection asks for it, and this setting belongs to
    // the connection, so it is switched on before the DELETE that should cascade.
    if (D == sdSQLite)
        Run("PRAGMA foreign_keys = ON");
    Run("DELETE FROM " + parent);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM " + child), (std::vector<QStringList>{{"0"}})) << "ON DELETE CASCADE";
    if (D == sdMySQL) {
        // The script switched the key checks off; the runner set them back.
        EXPECT_EQ(Rows("SELECT @@SESSION.foreign_key_checks"), (std::vector<QStringList>{{"1"}}));
        // Also when a statement after the switch fails.
        const TScriptResult broken = RunSqlScript(&Conn, script + "\nSELECT * FROM qv_missing_table;\n");
        EXPECT_FALSE(broken.Ok);
        EXPECT_EQ(Rows("SELECT @@SESSION.foreign_key_checks"), (std::vector<QStringList>{{"1"}}));
    }
    // Dropped in reverse, so the tables with foreign keys go first and customers, to which they
    // refer, goes last.
    for (auto it = tables.rbegin(); it != tables.rend(); ++it)
        Run(DropTableSQL(TDdlName(*it), false, D));
}

// The engine's own list of its keywords, reserved or not: each, typed as a table and a
// column name, makes a table of that name.
TEST_P(HostileNames, EveryReservedWordOfTheEngineIsQuotedWhenTyped)
{
    QString list;
    switch (D) {
    case sdPostgreSQL: list = "SELECT word FROM pg_get_keywords() ORDER BY word"; break;
    case sdMySQL: list = "SELECT WORD FROM information_schema.KEYWORDS ORDER BY WORD"; break;
    default: break;
    }
    QStringList words;
    if (!list.isEmpty()) {
        for (const QStringList &r : Rows(list))
            words << r[0];
    } else if (D == sdSQLite) {
        for (int i = 0; i < sqlite3_keyword_count(); ++i) {
            const char *w = nullptr;
            // The library returns a pointer into its own text together with a length and does not
            // end the word with a zero, so the length has to be used.
            int len = 0;
            sqlite3_keyword_name(i, &w, &len);
            words << QString::fromLatin1(w, len);
        }
    } else {
        // Firebird 3 lists none of its own: the words of its grammar's reserved list.
        words = {"ADD", "ALL", "ALTER", "AND", "ANY", "AS", "AT", "AVG", "BETWEEN", "BOTH", "BY", "CASE", "CAST", "CHECK",
                 "COLUMN", "COMMIT", "CONNECT", "CONSTRAINT", "COUNT", "CREATE", "CROSS", "CURRENT", "CURSOR", "DATE", "DAY",
                 "DECLARE", "DEFAULT", "DELETE", "DISTINCT", "DROP", "ELSE", "END", "ESCAPE", "EXISTS", "EXTERNAL", "FETCH",
                 "FILTER", "FOR", "FOREIGN", "FROM", "FULL", "FUNCTION", "GLOBAL", "GRANT", "GROUP", "HAVING", "HOUR", "IN",
                 "INNER", "INSERT", "INTO", "IS", "JOIN", "LEADING", "LEFT", "LIKE", "MAX", "MIN", "MINUTE", "MONTH", "NATURAL",
                 "NOT", "NULL", "OF", "ON", "ONLY", "OR", "ORDER", "OUTER", "POSITION", "PRIMARY", "REFERENCES", "RETURNS",
                 "RIGHT", "ROLLBACK", "ROW", "ROWS", "SECOND", "SELECT", "SET", "SOME", "SUM", "TABLE", "THEN", "TIME",
                 "TIMESTAMP", "TO", "TRAILING", "TRIGGER", "UNION", "UNIQUE", "UPDATE", "USER", "USING", "VALUE", "VALUES",
                 "VARIABLE", "VIEW", "WHEN", "WHERE", "WHILE", "WITH", "YEAR"};
    }
    // Keeps the test from passing on an empty or nearly empty word list, in which case the loop
    // below would check nothing.
    ASSERT_GT(words.size(), 50);
    // Refusals are collected with their messages, so one run shows every failing word and not just
    // the first.
    QStringList refused;
    for (const QString &w : words) {
        const QString name = D == sdPostgreSQL ? w.toLower() : w;
        const QString sql = WizardCreateTableSQL(name, {{name, "INTEGER", "", "", false, false}}, D);
        QString error;
        // Only the text up to the first semicolon, the CREATE TABLE, is sent, since Exec hands a
        // single statement to the driver.
        if (!Exec(sql.section(QLatin1Char(';'), 0, 0), &error)) {
            refused << w + ": " + error;
            continue;
        }
        // Nothing was created for a refused word, so the drop is reached only after a successful
        // create.
        Exec("DROP TABLE " + UserTableName(name, D));
    }
    EXPECT_TRUE(refused.isEmpty()) << refused.join("\n").toStdString();
}

// A statement the engine refuses for a non-ASCII name: the error shown holds the
// letter as the user wrote it.
TEST_P(HostileNames, ErrorTextKeepsTheLettersOfTheName)
{
    const struct {
        const char *Statement;
        const char *Letter;
    } cases[] = {
        {"CREATE INDEX IDX_na\u00EFve_\u00FC ON qv_missing_table (c)", "\u00EF"},
        {"SELECT gr\u00F6\u00DFe FROM qv_missing_table", "\u00F6"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Statement);
        const TScriptResult r = RunSqlScript(&Conn, QString::fromUtf8(c.Statement));
        ASSERT_FALSE(r.Ok);
        // Firebird's lexer stops at the letter itself; the others name the missing table.
        const QString expected = D == sdFirebird ? QString::fromUtf8(c.Letter) : QStringLiteral("qv_missing_table");
        // Case is ignored because an engine may report the name in its folded form.
        EXPECT_TRUE(r.Message.contains(expected, Qt::CaseInsensitive)) << r.Message.toStdString();
        // U+FFFD is the character Qt puts in place of bytes it cannot decode, so finding it would
        // mean that the engine's message was read in the wrong encoding.
        EXPECT_FALSE(r.Message.contains(QChar(0xFFFD))) << r.Message.toStdString();
    }
}

// Each test runs once per engine. MariaDB shares the sdMySQL dialect and the MySQL driver, and its
// label gives names such as SequencesOfTheTree/MariaDB.
INSTANTIATE_TEST_SUITE_P(Engines, HostileNames,
                         ::testing::Values(TEngine{sdSQLite, "SQLite", "SQLite"}, TEngine{sdPostgreSQL, "PG", "PostgreSQL"},
                                           TEngine{sdMySQL, "MySQL", "MariaDB"}, TEngine{sdFirebird, "FB", "Firebird"}),
                         [](const ::testing::TestParamInfo<TEngine> &i) { return std::string(i.param.Label); });

} // namespace
