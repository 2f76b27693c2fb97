// The file import into a table on SQLite: the mapping dialog driven offscreen,
// quoting of target names, typed binding, a failing row that stops and rolls
// back or is skipped, cancel, and the messages of each outcome.
#include "../explorer/ExplorerFixtures.h"
#include "LocalDataSupport.h"

#include "explorer/localdata/LocalDataImport.h"
#include "i18n/LanguageManager.h"
#include "platform/ConnectionNative.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace qv;
using namespace qvtest;

namespace {

// Each test gets its own fixture object, so the tree, the connection and the table node are fresh,
// and what the tests have in common is the scratch directory. The tests hand Table to DriveImport
// as the target, or go below the dialog by giving the connection in Tree.Slots[0] to RunImportOn.
struct ImportFixture : ::testing::Test {
    TPalvenor Tree;
    QString Db;
    QTreeWidgetItem *Table = nullptr;

    // The order matters: the language is set before a text is produced, the table exists before
    // the tree shows it, and the connection node is added before the table node that hangs under
    // it.
    void SetUp() override
    {
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
        Db = ScratchDir() + QStringLiteral("/import.db");
        // The tests of this fixture use the same file name. A file left by an earlier test would
        // still hold "My People" and make the CREATE TABLE below fail.
        QFile::remove(Db);
        TDBConnection *conn = OpenSqlite(Db);
        // The blanks in the table name and in "Full Name" turn an unquoted statement into a syntax
        // error. NOT NULL on ID is the rule the failing-row tests break; the other columns accept
        // NULL, so a file may leave them out.
        Exec(*conn, {QStringLiteral("CREATE TABLE \"My People\" (\"ID\" INTEGER NOT NULL, \"Full Name\" VARCHAR(40), \"Born\" DATE, "
                                    "\"Score\" REAL, \"Code\" VARCHAR(10))")});
        Tree.RebuildTree();
        Tree.AddConnection(conn, nullptr, QStringLiteral("db"), nullptr);
        Table = Tree.AddChildNode(ConnectionNode(Tree, QStringLiteral("db")), QStringLiteral("My People"), -1,
                                  TExplorerNodeKind::nkTable, QStringLiteral("My People"), QString());
    }

    // Gives one string per row, with the cells joined by a bar. A NULL cell becomes "NULL" while
    // empty text leaves nothing, so the two can be told apart; typeof(Score) shows the storage
    // class and is a lowercase "null" for a NULL. Sorting by ID makes the result independent of
    // the order of insertion.
    QStringList Rows()
    {
        // The query runs on the connection kept in the slot. SQLite shows a connection its own
        // uncommitted rows, so an empty result means they were rolled back there and not merely
        // left uncommitted.
        QSqlQuery q(Tree.Slots[0].Connection->Database());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT ID, \"Full Name\", Born, Score, typeof(Score), Code FROM \"My People\" ORDER BY ID")));
        QStringList out;
        while (q.next()) {
            QStringList cells;
            // The bound is the number of expressions in the SELECT above: five columns and the
            // typeof.
            for (int i = 0; i < 6; ++i)
                cells << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

// Accepts the mapping dialog as it opens. As the tests below show, that means columns matched by
// name, empty values stored as NULL and failing rows skipped.
bool AcceptDefaults(TImportMappingDialog &) { return true; }

} // namespace

// Header names are matched to columns without regard to case, so "FULL NAME" finds "Full Name",
// and a header with no counterpart is preset to be skipped.
TEST_F(ImportFixture, MappingDialogPreselectsByNameAndImportsTypedValues)
{
    // The first row has a comma inside quotes and a code with leading zeros; the second leaves its
    // last four fields empty, which are NULL under the default settings.
    const QString csv = WriteFixture(QStringLiteral("people.csv"),
                                     "id,FULL NAME,born,score,code,unknown\n1,\"Ann, A.\",1990-01-02,1.5,007,x\n2,Bob,,,,\n");
    QStringList chosen;
    bool shown = false;
    // The callback runs while the mapping dialog is open, and its return value accepts (true) or
    // cancels (false) it. The messages the import showed come back as a list.
    const QStringList messages = DriveImport(
        Tree, Table, csv,
        [&](TImportMappingDialog &d) {
            // There is one list per column of the file, in file order, so the six headers give six
            // entries, the last one for "unknown".
            for (QComboBox *c : d.Lists())
                chosen << c->currentText();
            EXPECT_TRUE(d.windowTitle().endsWith(QStringLiteral("people.csv  \u2192  My People")));
            return true;
        },
        &shown);
    // If the dialog did not open, the callback never ran and "chosen" says nothing, so the test
    // ends here.
    ASSERT_TRUE(shown);
    EXPECT_EQ(chosen, (QStringList{"ID", "Full Name", "Born", "Score", "Code", QStringLiteral("(skip)")}));
    EXPECT_EQ(messages, QStringList{ImportDoneText(2, 0)});
    // 1.5 is stored as a real and not as text, while 007 keeps its zeros because the target is a
    // text column. The date stays text: a DATE column has numeric affinity in SQLite, but the
    // value does not look like a number.
    EXPECT_EQ(Rows(), (QStringList{"1|Ann, A.|1990-01-02|1.5|real|007", "2|Bob|NULL|NULL|null|NULL"}));
}

TEST_F(ImportFixture, AFailingRowStopsAndRollsBackOrIsSkipped)
{
    const QString bad = WriteFixture(QStringLiteral("bad.csv"), "ID,Full Name\n1,a\n,missing id\n3,c\n");
    QStringList messages = DriveImport(Tree, Table, bad, [](TImportMappingDialog &d) {
        // Without the check mark the first failing row ends the import.
        d.SkipBox()->setChecked(false);
        return true;
    });
    ASSERT_EQ(messages.size(), 1);
    // Just the start is compared: the reason after the line number is left open.
    EXPECT_TRUE(messages[0].startsWith(Tr(QStringLiteral("msg.import_stopped")) + QStringLiteral("line 3: "))) << messages[0].toStdString();
    EXPECT_TRUE(Rows().isEmpty()) << "the rows before the failing one are rolled back";

    // The same file again, now skipping. ID is not unique, so a row left over from the stopped run
    // would appear twice in the result below rather than raise an error.
    messages = DriveImport(Tree, Table, bad, AcceptDefaults);
    EXPECT_EQ(messages, QStringList{ImportDoneText(2, 1)});
    EXPECT_EQ(Rows(), (QStringList{"1|a|NULL|NULL|null|NULL", "3|c|NULL|NULL|null|NULL"}));
}

TEST_F(ImportFixture, EmptyValuesStayEmptyWhenTheUserSaysSo)
{
    const QString csv = WriteFixture(QStringLiteral("empty.csv"), "ID,Code\n1,\n");
    DriveImport(Tree, Table, csv, [](TImportMappingDialog &d) {
        // Turns off the reading of empty values as NULL for this import.
        d.NullBox()->setChecked(false);
        return true;
    });
    // Nothing follows the last bar, so Code holds empty text. The NULLs are the columns the file
    // does not have.
    EXPECT_EQ(Rows(), QStringList{"1|NULL|NULL|NULL|null|"});
}

TEST_F(ImportFixture, JsonRowsKeepNestedValuesAsText)
{
    // The two objects have different keys. A key an object lacks is stored as NULL like an
    // explicit null, and the object under Code is stored as compact JSON text. Score arrives as
    // the whole number 2 and is stored as a real.
    const QString json = WriteFixture(QStringLiteral("people.json"),
                                      R"([{"ID":1,"Code":{"a":[1,2]},"Score":2},{"ID":2,"Code":null,"Full Name":"x \"y\""}])");
    const QStringList messages = DriveImport(Tree, Table, json, AcceptDefaults);
    EXPECT_EQ(messages, QStringList{ImportDoneText(2, 0)});
    EXPECT_EQ(Rows(), (QStringList{"1|NULL|NULL|2|real|{\"a\":[1,2]}", "2|x \"y\"|NULL|NULL|null|NULL"}));
}

TEST_F(ImportFixture, RefusalsAndCancelsStoreNothing)
{
    bool shown = true;
    // Cancelling the mapping dialog is not an error, so no message is expected.
    EXPECT_TRUE(DriveImport(Tree, Table, WriteFixture(QStringLiteral("c.csv"), "ID\n1\n"), [](TImportMappingDialog &) { return false; }, &shown)
                    .isEmpty());
    EXPECT_TRUE(shown);
    // A header without rows is reported as a file without data.
    EXPECT_EQ(DriveImport(Tree, Table, WriteFixture(QStringLiteral("h.csv"), "ID\n"), AcceptDefaults),
              QStringList{Tr(QStringLiteral("msg.file_no_data"))});
    // "zzz" matches no column, so accepting the defaults leaves nothing to import, which has a
    // message of its own.
    EXPECT_EQ(DriveImport(Tree, Table, WriteFixture(QStringLiteral("n.csv"), "zzz\n1\n"), AcceptDefaults),
              QStringList{Tr(QStringLiteral("msg.no_cols_mapped"))});
    // The file does not exist. The message is compared by its start, as the reason that follows is
    // left open.
    const QStringList missing = DriveImport(Tree, Table, ScratchDir() + QStringLiteral("/none.csv"), AcceptDefaults);
    ASSERT_EQ(missing.size(), 1);
    EXPECT_TRUE(missing[0].startsWith(Tr(QStringLiteral("msg.cant_open_file"))));
    // One look at the table covers the four attempts above.
    EXPECT_TRUE(Rows().isEmpty());

    // From here the plan is built by hand and given straight to RunImportOn, which allows states
    // the dialog does not lead to, such as a cancel set before the start or a target column that
    // does not exist.
    TImportPlan plan;
    plan.Table = QStringLiteral("My People");
    plan.Dialect = sdSQLite;
    plan.Path = WriteFixture(QStringLiteral("cancel.csv"), "ID\n1\n2\n");
    // A mapping entry pairs the position of a column in the file, counted from 0, with the name of
    // the target column.
    plan.Mapping = {{0, QStringLiteral("ID")}};
    TLocalLoadProgress progress;
    // Set before the run, so the outcome does not depend on how fast another thread presses
    // Cancel.
    progress.Cancel = true;
    const TImportResult r = RunImportOn(Tree.Slots[0].Connection->Database(), plan, &progress);
    EXPECT_TRUE(r.Cancelled);
    EXPECT_TRUE(Rows().isEmpty());

    // The INSERT cannot be prepared for an unknown column. That is reported apart from a failing
    // row, because no row of the file is to blame and skipping rows would not help.
    plan.Mapping = {{0, QStringLiteral("NoSuchColumn")}};
    const TImportResult p = RunImportOn(Tree.Slots[0].Connection->Database(), plan, nullptr);
    EXPECT_TRUE(p.PrepareFailed);
    EXPECT_FALSE(p.Error.isEmpty());

    // This has to come last, since Rows() and RunImportOn above need the open connection. The path
    // still names a file with good rows, so the message is about the connection.
    Tree.Slots[0].Connection->Close();
    EXPECT_EQ(DriveImport(Tree, Table, plan.Path, AcceptDefaults), QStringList{Tr(QStringLiteral("msg.no_connection"))});
}

// Tests the conversion alone, with no dialog and no database: a cell and the type of its target
// column go in, the value to bind comes out.
TEST(ImportValues, BindingFollowsTheTargetTypeWithoutTheLocale)
{
    // Builds a cell that holds text. A default TLocalCell, used at the end of this test, stands
    // for a cell without a value.
    auto text = [](const char *s) {
        TLocalCell c;
        c.Kind = TLocalCell::Text;
        c.Bytes = s;
        return c;
    };
    // Text is converted when the target type can hold it exactly and is otherwise passed on as
    // text. "4,2" is no integer whatever the locale's decimal sign. 12345678901234567.89 stays
    // text too: near 1.2e16 neighbouring doubles are 2 apart, so a double would lose its last
    // digits.
    struct Case {
        TLocalCell Cell;
        QMetaType Target;
        QVariant Expected;
    } cases[] = {
        {text("42"), QMetaType::fromType<int>(), QVariant(qlonglong(42))},
        {text("4,2"), QMetaType::fromType<int>(), QVariant(QStringLiteral("4,2"))},
        {text("12345678901234567.89"), QMetaType::fromType<double>(), QVariant(QStringLiteral("12345678901234567.89"))},
        {text("2024-02-29"), QMetaType::fromType<QDate>(), QVariant(QDate(2024, 2, 29))},
        {text("2024-02-29 10:11:12"), QMetaType::fromType<QDateTime>(), QVariant(QDateTime(QDate(2024, 2, 29), QTime(10, 11, 12)))},
        {text("007"), QMetaType::fromType<QString>(), QVariant(QStringLiteral("007"))},
        {text("true"), QMetaType::fromType<bool>(), QVariant(true)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Expected.toString().toStdString());
        EXPECT_EQ(ImportBindValue(c.Cell, c.Target, true), c.Expected);
    }
    // The three empty cases: empty text is null when the flag asks for it, stays an empty string
    // when it does not, and a cell without a value is null even with the flag off.
    EXPECT_TRUE(ImportBindValue(text(""), QMetaType::fromType<int>(), true).isNull());
    EXPECT_EQ(ImportBindValue(text(""), QMetaType::fromType<QString>(), false), QVariant(QString()));
    EXPECT_TRUE(ImportBindValue(TLocalCell(), QMetaType::fromType<QString>(), false).isNull());
}

TEST_F(ImportFixture, AFailingRowInsideABatchIsFoundAndSkippedOrStops)
{
    QByteArray bytes = "ID\n";
    // Row 700 is written as a quoted empty field. A blank line would not do, as the reader passes
    // over blank lines and there would be no row to fail.
    for (int i = 1; i <= 1200; ++i)
        bytes += i == 700 ? QByteArray("\"\"\n") : QByteArray::number(i) + '\n';
    const QString file = WriteFixture(QStringLiteral("batch.csv"), bytes);
    QStringList messages = DriveImport(Tree, Table, file, [](TImportMappingDialog &d) {
        d.SkipBox()->setChecked(false);
        return true;
    });
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(Tr(QStringLiteral("msg.import_stopped")) + QStringLiteral("line 701: "))) << messages[0].toStdString();
    // The 699 good rows before the failing one are gone as well.
    EXPECT_TRUE(Rows().isEmpty());
    messages = DriveImport(Tree, Table, file, AcceptDefaults);
    // In skip mode the failing row costs only itself: 1199 of the 1200 rows are stored, including
    // the others of its batch.
    EXPECT_EQ(messages, QStringList{ImportDoneText(1199, 1)});
    EXPECT_EQ(Rows().size(), 1199);
}

TEST_F(ImportFixture, AFileThatIsNotUtf8IsStoredOnlyAsTheUserChoseToReadIt)
{
    // In the second line "1,Jos" takes five bytes, so 0xE9 is byte 6, the position the explanation
    // below names.
    const QString latin1 = WriteFixture(QStringLiteral("latin1.csv"), "ID,Full Name\n1,Jos\xE9\n2,Ana\n");
    // Asked before anything else; cancelled, nothing happens.
    TEncodingAnswer ask;
    QStringList choices, previews;
    QString explanation;
    // Checks the buttons one after the other and reads the preview after each, so the preview must
    // follow the button at once. Returning false then cancels the question.
    ask.Answer = [&](TTextEncodingDialog &d) {
        explanation = d.Explanation()->text();
        for (const auto &[button, decoding] : d.Choices()) {
            choices << button->text();
            button->setChecked(true);
            previews << d.Preview()->text();
        }
        return false;
    };
    // Starts as true, so the check for false below shows that DriveImport reported the mapping
    // dialog as not opened.
    bool mapping = true;
    EXPECT_TRUE(DriveImport(Tree, Table, latin1, AcceptDefaults, &mapping, &ask).isEmpty());
    EXPECT_TRUE(ask.Shown);
    EXPECT_FALSE(mapping);
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_EQ(explanation, QStringLiteral("latin1.csv is not valid UTF-8: line 2 holds the byte 0xE9 (byte 6 of the line).\nNo other character of "
                                          "the file is written in UTF-8, so it is most likely in a one-byte encoding such as Windows-1252."));
    // The order is a ranking. With no valid UTF-8 character beyond ASCII in the file, the one-byte
    // encodings come before UTF-8 with replacement.
    EXPECT_EQ(choices, (QStringList{QStringLiteral("Windows-1252 (Western European)"), QStringLiteral("ISO 8859-1 (Latin-1)"),
                                    QStringLiteral("UTF-8, each byte that is not valid as \u00ab\uFFFD\u00bb")}));
    // Windows-1252 and Latin-1 give the same character for 0xE9, hence the equal first two
    // previews. They differ for the bytes 0x80 to 0x9F.
    EXPECT_EQ(previews, (QStringList{QStringLiteral("Line 2 read this way:\n1,Jos\u00e9"), QStringLiteral("Line 2 read this way:\n1,Jos\u00e9"),
                                     QStringLiteral("Line 2 read this way:\n1,Jos\uFFFD")}));

    // Read as Latin-1: the mapping dialog says so before the rows are stored.
    ask.Answer = [](TTextEncodingDialog &d) {
        // Index 1 is ISO 8859-1 in the order checked above; a change of that order changes what
        // this step tests.
        d.Choices()[1].first->setChecked(true);
        return true;
    };
    QString note;
    EXPECT_EQ(DriveImport(
                  Tree, Table, latin1,
                  [&](TImportMappingDialog &d) {
                      note = d.EncodingLabel()->text();
                      return true;
                  },
                  nullptr, &ask),
              QStringList{ImportDoneText(2, 0)});
    EXPECT_EQ(note, QStringLiteral("Encoding: ISO 8859-1 (Latin-1), as chosen: line 2 holds a byte that is not valid UTF-8."));
    // The byte 0xE9 has become the character é and not a raw byte in the database; the plain ASCII
    // row is unaffected.
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("1|Jos\u00e9|NULL|NULL|null|NULL"), QStringLiteral("2|Ana|NULL|NULL|null|NULL")}));

    // UTF-8 with one damaged byte: reading it as UTF-8 comes first and keeps every other character.
    Exec(*Tree.Slots[0].Connection, {QStringLiteral("DELETE FROM \"My People\"")});
    // The é is a valid two-byte sequence and the one character the explanation counts. 0xEF would
    // begin a three-byte sequence, but "v" cannot continue it.
    const QString damaged = WriteFixture(QStringLiteral("damaged.csv"), "ID,Full Name\n1,caf\xC3\xA9\n2,na\xEFve\n");
    // No button is touched, so the choice preset for this file is what gets used.
    ask.Answer = [&](TTextEncodingDialog &d) {
        explanation = d.Explanation()->text();
        return true;
    };
    EXPECT_EQ(DriveImport(Tree, Table, damaged, AcceptDefaults, nullptr, &ask), QStringList{ImportDoneText(2, 0)});
    EXPECT_TRUE(explanation.endsWith(QStringLiteral("\nThe rest of the file holds 1 characters written in UTF-8, so it is most likely UTF-8 "
                                                    "with a few damaged bytes.")))
        << explanation.toStdString();
    // One replacement character stands for the damaged byte, and the "ve" after it is kept.
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("1|caf\u00e9|NULL|NULL|null|NULL"), QStringLiteral("2|na\uFFFDve|NULL|NULL|null|NULL")}));

    // Valid files are not asked about; the note says why their encoding is the one read.
    Exec(*Tree.Slots[0].Connection, {QStringLiteral("DELETE FROM \"My People\"")});
    // The two files use different IDs because the table is not emptied between them and is
    // compared once after the loop.
    struct Case {
        const char *File;
        QByteArray Bytes;
        QString Note;
    } valid[] = {
        {"utf8.csv", "ID,Full Name\n1,caf\xC3\xA9\n", QStringLiteral("Encoding: UTF-8, as every byte of the file is valid UTF-8.")},
        {"bom.csv", "\xEF\xBB\xBFID,Full Name\n2,caf\xC3\xA9\n",
         QStringLiteral("Encoding: UTF-8, as the byte-order mark at the start of the file says.")},
    };
    for (const Case &c : valid) {
        SCOPED_TRACE(c.File);
        // Passed just to learn whether the question was asked, so it gets no answer.
        TEncodingAnswer none;
        EXPECT_EQ(DriveImport(
                      Tree, Table, WriteFixture(QString::fromLatin1(c.File), c.Bytes),
                      [&](TImportMappingDialog &d) {
                          note = d.EncodingLabel()->text();
                          return true;
                      },
                      nullptr, &none),
                  QStringList{ImportDoneText(1, 0)});
        EXPECT_FALSE(none.Shown);
        EXPECT_EQ(note, c.Note);
    }
    // The byte-order mark must not become part of the first header. Otherwise that header would
    // not match ID, and the row would fail on NOT NULL.
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("1|caf\u00e9|NULL|NULL|null|NULL"), QStringLiteral("2|caf\u00e9|NULL|NULL|null|NULL")}));
}

// The file is checked once, before the mapping dialog: the import trusts that
// check only while the file is the one checked. One written with a bad byte
// while the dialog is open is refused by the import as the check would have
// refused it, and nothing is stored; one left alone is stored.
TEST_F(ImportFixture, AFileChangedAfterItsCheckIsCheckedAgainByTheImport)
{
    const QByteArray good = "ID,Full Name\n1,caf\xC3\xA9\n2,Ana\n";
    QByteArray bad = good;
    // With an unchanged size, a comparison of sizes alone could not notice the rewrite.
    bad.replace("\xC3\xA9", "\xE9 "); // the same size
    const QString kept = WriteFixture(QStringLiteral("kept.csv"), good);
    const QString changed = WriteFixture(QStringLiteral("changed.csv"), good);
    // Past the file system's step of times: only a settled file is trusted.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    TEncodingAnswer none;
    const QStringList stopped = DriveImport(
        Tree, Table, changed,
        [&](TImportMappingDialog &) {
            // Runs while the mapping dialog is open: after the check of the file and before the
            // import reads its rows.
            WriteFixture(changed, bad);
            return true;
        },
        nullptr, &none);
    // The file was valid when it was checked, so there was nothing to ask.
    EXPECT_FALSE(none.Shown);
    EXPECT_EQ(stopped, QStringList{Tr(QStringLiteral("msg.import_stopped")) +
                                   QStringLiteral("Line 2 holds the byte 0xe9 (byte 6 of the line), which is not valid UTF-8; the file's "
                                                  "encoding must be chosen")});
    EXPECT_TRUE(Rows().isEmpty());
    // The same content in a file nobody touched, to show that the refusal above comes from the
    // rewrite.
    EXPECT_EQ(DriveImport(Tree, Table, kept, AcceptDefaults, nullptr, &none), QStringList{ImportDoneText(2, 0)});
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("1|caf\u00e9|NULL|NULL|null|NULL"), QStringLiteral("2|Ana|NULL|NULL|null|NULL")}));
}

// Every value the library path stores is the one the driver stores when the value
// ImportBindValue makes of the file's cell is bound to it: a table filled that way
// row by row is the reference, for delimited and JSON files, empty fields either way.
TEST(ImportSqlite, EachValueIsStoredAsTheDriverStoresItsBoundValue)
{
    // The declarations cover SQLite's column affinities: INTEGER for i and b, NUMERIC for n and f,
    // REAL, TEXT for t and v, and none for x and u. Affinity decides how a bound value is
    // converted when it is stored.
    const char *const columns[] = {"i INTEGER", "b BIGINT", "n NUMERIC(12,2)", "f BOOLEAN", "r REAL", "t TEXT", "v VARCHAR(10)", "x BLOB", "u"};
    // Values at the edges of conversion: the smallest 64-bit integer, one past the largest, a
    // decimal comma, leading zeros, an exponent, more digits than a double holds, blanks around a
    // number and an empty text.
    const char *const values[] = {"42", "-9223372036854775808", "9223372036854775808", "4,2", "007", "1e3", "12345678901234567.89", "true",
                                  "0", "5", "", "caf\xC3\xA9", "abc", " 7 ", "0x10", "-0", "2024-02-29 10:11:12", "FALSE"};
    QByteArray csv = "i,b,n,f,r,t,v,x,u\n";
    QByteArray json = "[";
    for (size_t row = 0; row < std::size(values); ++row) {
        QByteArray object = "{";
        for (size_t c = 0; c < std::size(columns); ++c) {
            // The start moves by one value per row, so over the 18 rows each column meets each of
            // the 18 values once. Row 17, column 1 gives 18 % 18 = 0, which is "42".
            const QByteArray value = values[(row + c) % std::size(values)];
            csv += (c ? ",\"" : "\"") + value + '"';
            // JSON: numbers stay numbers, words of JSON its own values, the rest text.
            const bool bare = QJsonDocument::fromJson("[" + value + "]").array().size() == 1;
            object += (c ? ",\"" : "\"") + QByteArray(columns[c]).split(' ').front() + "\":" + (bare ? value : '"' + value + '"');
        }
        csv += '\n';
        json += (row ? "," : "") + object + "}";
    }
    // A last object with a null, a nested object and a false. It lacks the other six keys, so
    // cells without a value are compared too.
    json += ",{\"i\":null,\"t\":{\"a\":[1,2.5]},\"u\":false}]";
    QString table = QStringLiteral("CREATE TABLE %1 (");
    for (size_t c = 0; c < std::size(columns); ++c)
        table += (c ? QStringLiteral(", ") : QString()) + QLatin1String(columns[c]);
    table += QLatin1Char(')');

    for (const auto &[file, bytes] : {std::pair{"values.csv", csv}, std::pair{"values.json", json}})
        for (bool emptyAsNull : {true, false}) {
            SCOPED_TRACE(std::string(file) + (emptyAsNull ? ", empty as NULL" : ", empty as empty"));
            const QString path = ScratchDir() + QStringLiteral("/values.db");
            QFile::remove(path);
            // The test owns this connection, unlike the one the fixture hands to its tree. It is
            // released at the end of each pass, before the next pass removes the file.
            std::unique_ptr<TDBConnection> conn(OpenSqlite(path));
            Exec(*conn, {table.arg(QStringLiteral("ours")), table.arg(QStringLiteral("reference"))});
            TImportPlan plan;
            plan.Table = QStringLiteral("ours");
            plan.Dialect = sdSQLite;
            plan.Path = WriteFixture(QString::fromLatin1(file), bytes);
            plan.EmptyAsNull = emptyAsNull;
            // A refused row must fail the run here; skipped, it would show up merely as a
            // difference between the tables.
            plan.SkipRowsWithErrors = false;
            for (size_t c = 0; c < std::size(columns); ++c)
                plan.Mapping.push_back({int(c), QString::fromLatin1(columns[c]).section(QLatin1Char(' '), 0, 0)});
            const TImportResult r = RunImportOn(conn->Database(), plan, nullptr);
            ASSERT_TRUE(r.Ok) << r.Error.toStdString();

            // Returns no rows, but its record carries the column types that ImportBindValue needs
            // as targets.
            QSqlQuery types(conn->Database());
            ASSERT_TRUE(types.exec(QStringLiteral("SELECT * FROM reference WHERE 0")));
            const QSqlRecord record = types.record();
            QSqlQuery insert(conn->Database());
            ASSERT_TRUE(insert.prepare(QStringLiteral("INSERT INTO reference VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")));
            std::unique_ptr<TLocalRowSource> source = MakeLocalRowSource(plan.Path, TLocalReadOptions(), nullptr);
            ASSERT_TRUE(source && source->Open());
            std::vector<int> fields;
            for (size_t c = 0; c < std::size(columns); ++c) {
                // Stays -1 when the file has no column of that name; such a column is bound as a
                // cell without a value.
                int at = -1;
                for (size_t k = 0; k < source->Columns().size(); ++k)
                    if (source->Columns()[k].Name == plan.Mapping[c].TargetColumn)
                        at = int(k);
                fields.push_back(at);
            }
            qint64 rows = 0;
            while (source->Next()) {
                for (size_t c = 0; c < std::size(columns); ++c) {
                    const int k = fields[c];
                    // A row may hold fewer cells than there are columns, so the index is checked
                    // before it is used.
                    const TLocalCell cell = k >= 0 && size_t(k) < source->Cells().size() ? source->Cells()[size_t(k)] : TLocalCell();
                    insert.bindValue(int(c), ImportBindValue(cell, record.field(int(c)).metaType(), emptyAsNull));
                }
                ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
                ++rows;
            }
            EXPECT_EQ(r.Imported, rows);
            sqlite3 *db = static_cast<sqlite3 *>(NativeHandle(conn->Database(), "sqlite3*"));
            const std::string reference = DumpTable(db, QStringLiteral("reference"));
            // The header lines are cut off. One offset serves both dumps because the two tables
            // are declared alike.
            EXPECT_EQ(DumpTable(db, QStringLiteral("ours")).substr(reference.find('\n')), reference.substr(reference.find('\n')));
        }
}

// A refusal of the library anywhere in a batch or at its edges is found once and
// skipped, or stops the run at its line in the library's words with nothing stored.
TEST(ImportSqlite, RefusedRowsAnywhereInABatchAreFoundOnceEach)
{
    const QString path = ScratchDir() + QStringLiteral("/refused.db");
    QFile::remove(path);
    std::unique_ptr<TDBConnection> conn(OpenSqlite(path));
    // Two rules that refuse a row for different reasons: a negative n breaks the CHECK, and a
    // repeated id breaks the key.
    Exec(*conn, {QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, n INTEGER CHECK (n > 0))")});
    QByteArray csv = "id,n\n";
    QStringList good;
    // Row i is on line i + 1. The refused rows are the second, the last, three in a row from 4999
    // to 5001, and 9999, so both single failures and neighbouring ones have to be found.
    for (int i = 1; i <= 12000; ++i) {
        if (i == 2 || i == 4999 || i == 5001 || i == 12000)
            csv += QByteArray::number(i) + ",-1\n";
        else if (i == 5000 || i == 9999)
            csv += "1," + QByteArray::number(i) + '\n'; // a key already stored
        else
            csv += QByteArray::number(i) + ',' + QByteArray::number(i) + '\n', good << QString::number(i);
    }
    TImportPlan plan;
    plan.Table = QStringLiteral("t");
    plan.Dialect = sdSQLite;
    plan.Path = WriteFixture(QStringLiteral("refused.csv"), csv);
    plan.Mapping = {{0, QStringLiteral("id")}, {1, QStringLiteral("n")}};
    // On an empty table group_concat gives one row with NULL, which turns into an empty string, so
    // comparing with QString() means nothing is stored.
    auto stored = [&] {
        QSqlQuery q(conn->Database());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT group_concat(n) FROM (SELECT n FROM t ORDER BY id)")));
        return q.next() ? q.value(0).toString() : QString();
    };
    const TImportResult r = RunImportOn(conn->Database(), plan, nullptr);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(r.Imported, good.size());
    // Four rows break the CHECK and two repeat key 1. Skipping is the plan's default, as
    // SkipRowsWithErrors is not set before this run.
    EXPECT_EQ(r.Skipped, 6);
    EXPECT_EQ(stored(), good.join(QLatin1Char(','))) << "every good row once";

    // The rows of the first run have to go, or row 1 would already be refused for its key.
    Exec(*conn, {QStringLiteral("DELETE FROM t")});
    plan.SkipRowsWithErrors = false;
    const TImportResult stopped = RunImportOn(conn->Database(), plan, nullptr);
    EXPECT_FALSE(stopped.Ok);
    EXPECT_EQ(stopped.Error, QStringLiteral("line 3: CHECK constraint failed: n > 0 Unable to fetch row"));
    EXPECT_EQ(stored(), QString()) << "a stopped run stores nothing";
    csv.replace("\n2,-1\n", "\n2,2\n");
    WriteFixture(QStringLiteral("refused.csv"), csv);
    const TImportResult key = RunImportOn(conn->Database(), plan, nullptr);
    EXPECT_EQ(key.Error, QStringLiteral("line 5000: CHECK constraint failed: n > 0 Unable to fetch row"));
    EXPECT_EQ(stored(), QString());
}

// The read before the mapping dialog runs on a worker: it counts the bytes its
// check has passed for the progress and stops at Cancel without calling the
// file refused.
TEST(ImportColumns, TheCheckBeforeTheDialogShowsItsBytesAndStopsAtCancel)
{
    QByteArray good = "ID,Name\n";
    // At least 3 MB, so the check has to go through more than one read of the file.
    while (good.size() < 3 * (1 << 20))
        good += "1234567,caf\xC3\xA9 and more text to fill the line\n";
    // The bad byte comes at the very end, so the check has passed the whole file before refusing
    // it.
    const QByteArray bad = good + "2,\xE9\n";
    const QString goodPath = WriteFixture(QStringLiteral("columns-good.csv"), good);
    const QString badPath = WriteFixture(QStringLiteral("columns-bad.csv"), bad);
    // Read and Refused are separate because a cancelled read is neither: it returns false without
    // saying anything about the encoding.
    struct Case {
        const char *Name;
        QString Path;
        bool Cancel;
        bool Read;
        bool Refused;
        qint64 Bytes;
    } cases[] = {
        {"a valid file", goodPath, false, true, false, good.size()},
        {"a bad byte at the end", badPath, false, false, true, bad.size()},
        {"cancelled", badPath, true, false, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TLocalLoadProgress progress;
        progress.Cancel = c.Cancel;
        TImportColumns columns;
        EXPECT_EQ(ReadImportColumns(c.Path, TTextDecoding::Strict, &columns, &progress), c.Read) << columns.Error.toStdString();
        EXPECT_EQ(columns.EncodingRefused, c.Refused);
        EXPECT_EQ(progress.Bytes.load(), c.Bytes);
        // The total is known even when the read is cancelled at once with no bytes counted.
        EXPECT_EQ(progress.TotalBytes.load(), QFileInfo(c.Path).size());
        if (c.Read)
            EXPECT_EQ(columns.Columns, (QStringList{QStringLiteral("ID"), QStringLiteral("Name")}));
    }
}
