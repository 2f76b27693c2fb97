// Reading CREATE TABLE text back into a schema: the tokenizer, the type names,
// the tolerant statement reader, and the round trip of the designer's own DDL.
#include "DesignerFixtures.h"

#include "designer/SchemaDDLWriter.h"
#include "platform/SQLDialectInfo.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

// Reads the text into a schema that starts with the fixed name Schema and checks that the reader's
// result says whether it found tables. The check is an EXPECT, so a mismatch prints the text and
// the schema still comes back; a test that indexes into it has to assert the table count first.
TSDSchema Parse(const QString &text, bool expectTables = true)
{
    TSDSchema s;
    s.Name = QStringLiteral("Schema");
    EXPECT_EQ(SchemaFromDDL(text, s), expectTables) << text.toStdString();
    return s;
}

// Finds a column by its exact name, letter case included. The result refers into s, so s must
// outlive it. An unknown name records a failure and gives the shared default column, which lets
// the caller go on reading fields; t is not checked against the table count.
const TSDColumn &ColumnOf(const TSDSchema &s, int t, const char *name)
{
    static const TSDColumn none;
    for (const TSDColumn &c : s.Tables[t].Columns)
        if (c.Name == QLatin1String(name))
            return c;
    ADD_FAILURE() << "no column " << name;
    return none;
}

} // namespace

TEST(SchemaParser, Tokens)
{
    // One text holds each token form. Quoted names lose their quotes and undouble inner ones, so
    // "q ""x" gives q "x, while string literals keep their quotes, the doubled apostrophe and the
    // N prefix, so a later step can tell a literal from a name. dbo.T and a>0 stay whole, and the
    // open comment at the end swallows the rest.
    const QString text = QStringLiteral("  a -- note\n /* block */ \"q \"\"x\" [b c] `d` 'it''s' N'x y' ( ) , ; dbo.T a>0 /* open");
    qsizetype pos = 0;
    QStringList tokens;
    for (QString t = NextSQLToken(text, pos); !t.isEmpty(); t = NextSQLToken(text, pos))
        tokens << t;
    EXPECT_EQ(tokens, (QStringList{"a", "q \"x", "b c", "d", "'it''s'", "N'x y'", "(", ")", ",", ";", "dbo.T", "a>0"}));
    qsizetype p2 = 0;
    // A literal cut off before its closing quote comes back with the quote added, so callers get a
    // well-formed literal.
    EXPECT_EQ(NextSQLToken(QStringLiteral("'open"), p2), QStringLiteral("'open'"));
}

TEST(SchemaParser, TypeNames)
{
    // Length 77 in a case is the value passed in, so it says that the type leaves the length
    // alone; CHAR and NCHAR without a size must set 1 and varchar 255.
    struct Case {
        const char *Name;
        TSDColumnType Type;
        int Length;
    } cases[] = {{"int4", ctInteger, 77}, {"CHAR", ctChar, 1},   {"NCHAR", ctNChar, 1},        {"varchar", ctVarChar, 255},
                 {"NTEXT", ctNText, 77},  {"bit", ctBoolean, 77}, {"image", ctBlob, 77},      {"datetimeoffset", ctTimestamp, 77},
                 {"money", ctCustom, 77}, {"float8", ctDouble, 77}, {"smalldatetime", ctDateTime, 77}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // The sizes go in and out by reference, so they are set afresh for each name; otherwise
        // the 255 of varchar would show up in the next case.
        int len = 77, prec = 3, scale = 2;
        QString custom;
        EXPECT_EQ(ColumnTypeFromSQL(QLatin1String(c.Name), len, prec, scale, custom), c.Type);
        EXPECT_EQ(len, c.Length);
        // Only an unknown type fills custom, with the name as it was written; for the known ones
        // it must stay empty.
        EXPECT_EQ(custom, c.Type == ctCustom ? QLatin1String(c.Name) : QString());
    }
    int len = 1, prec = 3, scale = 2;
    QString custom;
    ColumnTypeFromSQL(QStringLiteral("numeric"), len, prec, scale, custom);
    EXPECT_EQ(prec, 10);
    EXPECT_EQ(scale, 0);
}

TEST(SchemaParser, Statements)
{
    EXPECT_TRUE(Parse(QString(), false).Tables.isEmpty());
    EXPECT_TRUE(Parse(QStringLiteral("CREATE VIEW v AS SELECT 1; CREATE INDEX i ON t (a);"), false).Tables.isEmpty());

    // Six tables in one script, addressed below by position: Customer is 0, t2 is 1, then Orders,
    // Lines, With Blank and t5. The keywords vary in case, and t2 gathers the column options,
    // several with commas or parentheses of their own.
    const TSDSchema s = Parse(QStringLiteral(
        "create table if not exists Customer (id int primary key, name varchar(100) not null);\n"
        "CREATE TABLE t2 (d DECIMAL(12, 2), n NUMERIC, c CHAR, m money(3), x INT IDENTITY(1,1) NOT NULL,"
        " y INTEGER AUTOINCREMENT, z INT GENERATED ALWAYS AS IDENTITY (START WITH 5), w INT GENERATED ALWAYS AS (x + 1) STORED,"
        " status CHAR(1) DEFAULT 'A' CHECK (status IN ('A','B')), q INT CHECK (\"qty\" > 0), s SERIAL PRIMARY KEY);\n"
        "CREATE TABLE dbo.Orders (a int); CREATE TABLE [dbo].[Lines] (a int); CREATE TABLE \"With Blank\" (a int);\n"
        "CREATE TABLE t5 (a int) ENGINE=InnoDB;"));
    ASSERT_EQ(s.Tables.size(), 6);
    const TSDColumn &id = ColumnOf(s, 0, "id");
    EXPECT_EQ(id.Type, ctInteger);
    EXPECT_TRUE(id.PrimaryKey);
    EXPECT_FALSE(id.Nullable);
    const TSDColumn &name = ColumnOf(s, 0, "name");
    EXPECT_EQ(name.Length, 100);
    EXPECT_EQ(name.Precision, 100);
    EXPECT_FALSE(name.Nullable);
    const TSDColumn &d = ColumnOf(s, 1, "d");
    EXPECT_EQ(d.Type, ctDecimal);
    EXPECT_EQ(d.Precision, 12);
    EXPECT_EQ(d.Scale, 2);
    EXPECT_EQ(ColumnOf(s, 1, "n").Precision, 10);
    EXPECT_EQ(ColumnOf(s, 1, "c").Length, 1);
    EXPECT_EQ(ColumnOf(s, 1, "m").CustomType, QStringLiteral("money(3)"));
    // Four ways of writing an auto-numbered column: IDENTITY(1,1), AUTOINCREMENT, GENERATED ALWAYS
    // AS IDENTITY and SERIAL.
    for (const char *ai : {"x", "y", "z", "s"})
        EXPECT_TRUE(ColumnOf(s, 1, ai).AutoIncrement) << ai;
    EXPECT_FALSE(ColumnOf(s, 1, "x").Nullable);
    // w starts with the same GENERATED ALWAYS AS as z, but a parenthesis follows instead of
    // IDENTITY: it is a computed column and must not count as numbered.
    EXPECT_FALSE(ColumnOf(s, 1, "w").AutoIncrement);
    EXPECT_EQ(ColumnOf(s, 1, "status").DefaultValue, QStringLiteral("'A'"));
    // Conditions keep their text: quoted names still name the same columns.
    EXPECT_EQ(ColumnOf(s, 1, "status").Check, QStringLiteral("status IN ('A','B')"));
    EXPECT_EQ(ColumnOf(s, 1, "q").Check, QStringLiteral("\"qty\" > 0"));
    EXPECT_EQ(ColumnOf(s, 1, "s").Type, ctInteger);
    EXPECT_TRUE(ColumnOf(s, 1, "s").PrimaryKey);
    // Eleven columns prove that the commas inside DECIMAL(12, 2), IDENTITY(1,1) and the IN list do
    // not split a column.
    EXPECT_EQ(s.Tables[1].Columns.size(), 11);
    // A schema-qualified name is the table's own name.
    EXPECT_EQ(s.Tables[2].Name, QStringLiteral("Orders"));
    EXPECT_EQ(s.Tables[3].Name, QStringLiteral("Lines"));
    EXPECT_EQ(s.Tables[4].Name, QStringLiteral("With Blank"));
    // New tables are laid out four to a row, 260 apart across and 200 down from (40, 40). Table 4
    // starts the second row at (40, 240) and table 5 follows at (300, 240).
    const QList<QPoint> places = {{40, 40}, {300, 40}, {560, 40}, {820, 40}, {40, 240}, {300, 240}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(QPoint(s.Tables[i].X, s.Tables[i].Y), places[i]);
        EXPECT_EQ(s.Tables[i].Width, 220);
        EXPECT_EQ(s.Tables[i].Color, SDDefaultTableColor);
    }

    // Cut off inside IDENTITY( the table still comes back with its column.
    const TSDSchema cut = Parse(QStringLiteral("CREATE TABLE c (id INT IDENTITY(1"));
    ASSERT_EQ(cut.Tables.size(), 1);
    EXPECT_EQ(cut.Tables[0].Columns.size(), 1);
}

// A client's DELIMITER stands alone at a line's start; its block's statements are read up to
// the block's end, and the tables after it too, whatever its bodies hold.
TEST(SchemaParser, DelimiterBlocksEndWhereTheClientEndsThem)
{
    struct Case { const char *Name; const char *Sql; QStringList Tables; };
    // Tables lists the names expected in script order. In the first case the ;; inside the string
    // and the single ; in the trigger body end nothing, and the indented lower-case delimiter line
    // still switches back. In the third, table z sits in a procedure body and must not be
    // reported.
    const Case cases[] = {
        {"bodies with the delimiter of the script", "DELIMITER ;;\nCREATE TRIGGER t1 BEFORE INSERT ON a FOR EACH ROW BEGIN SET @x = ';;'; END;;\n"
                                                     "CREATE TABLE a (x int);;\n  delimiter ;\nCREATE TABLE b (y int);", {"a", "b"}},
        {"a COPY option is no client command", "CREATE TABLE a (x int);\nCOPY a FROM stdin WITH DELIMITER ',';\n\\.\nCREATE TABLE b (y int);",
         {"a", "b"}},
        {"a block the script never ends", "DELIMITER //\nCREATE TABLE a (x int)//\nCREATE PROCEDURE p() BEGIN CREATE TABLE z (q int); END//",
         {"a"}},
        {"comments and quotes hide the delimiter", "DELIMITER $$\n# $$ CREATE TABLE no1 (a int) $$\n-- $$\nCREATE TABLE a (x varchar(3) DEFAULT '$$', `y$$` int)$$\n"
                                                   "DELIMITER ;\nCREATE TABLE b (y int);", {"a", "b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TSDSchema s;
        SchemaFromDDL(QString::fromUtf8(c.Sql), s);
        QStringList names;
        for (const TSDTable &t : s.Tables)
            names << t.Name;
        EXPECT_EQ(names, c.Tables);
    }
}

TEST(SchemaParser, ConstraintsAndColumnOptionsAreKept)
{
    const TSDSchema s = Parse(QStringLiteral(
        "CREATE TABLE Customer (id INT UNSIGNED NOT NULL, code VARCHAR(10) COLLATE utf8mb4_bin, w DOUBLE PRECISION,"
        " v CHARACTER VARYING(30), t TIMESTAMP WITH TIME ZONE, n VARCHAR(20) CHARACTER SET UTF8, b BLOB SUB_TYPE TEXT,"
        " flag TINYINT(1), big NVARCHAR(MAX), f FLOAT(53), note TEXT COMMENT 'the, note', at TIMESTAMP DEFAULT now() ON UPDATE now(),"
        " PRIMARY KEY (id), UNIQUE (code), UNIQUE KEY uq2 (v, w), CONSTRAINT chk_w CHECK (w > 0), CHECK (v <> ''),"
        " CONSTRAINT CHK_Customer_t CHECK (t IS NOT NULL));\n"
        "CREATE TABLE Ord (id INT, cid INT REFERENCES Customer(id) ON DELETE CASCADE, tail INT,"
        " CONSTRAINT fk1 FOREIGN KEY (tail, id) REFERENCES Customer (id, code) ON UPDATE SET NULL ON DELETE NO ACTION);\n"
        "ALTER TABLE Ord ADD CONSTRAINT fk2 FOREIGN KEY (id) REFERENCES Customer (id) ON DELETE RESTRICT;\n"
        "ALTER TABLE Ord ADD FOREIGN KEY (tail) REFERENCES Customer;\n"
        "CREATE UNIQUE INDEX ix1 ON Ord (tail) WHERE tail > 1;\n"
        "COMMENT ON TABLE Ord IS 'it''s';"));
    ASSERT_EQ(s.Tables.size(), 2);
    const TSDTable &c = s.Tables[0];
    QStringList names;
    for (const TSDColumn &col : c.Columns)
        names << col.Name;
    EXPECT_EQ(names, (QStringList{"id", "code", "w", "v", "t", "n", "b", "flag", "big", "f", "note", "at"}));
    EXPECT_TRUE(ColumnOf(s, 0, "id").PrimaryKey);
    EXPECT_FALSE(ColumnOf(s, 0, "id").Nullable);
    // UNIQUE (code) names one column and becomes that column's flag; the two-column uq2 becomes an
    // index, the only one of the table.
    EXPECT_TRUE(ColumnOf(s, 0, "code").Unique);
    EXPECT_EQ(ColumnOf(s, 0, "code").Length, 10);
    EXPECT_EQ(ColumnOf(s, 0, "w").Type, ctDouble);
    EXPECT_EQ(ColumnOf(s, 0, "v").Type, ctVarChar);
    EXPECT_EQ(ColumnOf(s, 0, "v").Length, 30);
    EXPECT_EQ(ColumnOf(s, 0, "t").Type, ctTimestamp);
    EXPECT_EQ(ColumnOf(s, 0, "at").Type, ctDateTime);
    // CHARACTER SET UTF8 after the length turns VARCHAR into the national type, and the SUB_TYPE
    // TEXT of b turns BLOB into text, so the type is settled after these words are read, not at
    // its first word.
    EXPECT_EQ(ColumnOf(s, 0, "n").Type, ctNVarChar);
    EXPECT_EQ(ColumnOf(s, 0, "b").Type, ctText);
    EXPECT_EQ(ColumnOf(s, 0, "flag").Type, ctBoolean);
    EXPECT_EQ(ColumnOf(s, 0, "big").Type, ctText);
    EXPECT_EQ(ColumnOf(s, 0, "f").Type, ctDouble);
    EXPECT_EQ(ColumnOf(s, 0, "note").Comment, QStringLiteral("the, note"));
    EXPECT_EQ(ColumnOf(s, 0, "at").DefaultValue, QStringLiteral("now()"));
    // The constraint named CHK_Customer_t comes back as the check of column t, while chk_w and the
    // unnamed check on v stay with the table, in script order.
    EXPECT_EQ(ColumnOf(s, 0, "t").Check, QStringLiteral("t IS NOT NULL"));
    ASSERT_EQ(c.Checks.size(), 2);
    EXPECT_EQ(c.Checks[0], (TSDCheck{QStringLiteral("chk_w"), QStringLiteral("w > 0")}));
    EXPECT_EQ(c.Checks[1].Expression, QStringLiteral("v <> ''"));
    ASSERT_EQ(c.Indexes.size(), 1);
    EXPECT_EQ(c.Indexes[0].Columns, (QStringList{"v", "w"}));
    EXPECT_TRUE(c.Indexes[0].Unique);

    // Foreign keys stand in the order they are read: the REFERENCES on a column, the table
    // constraint, then the two ALTER TABLE statements.
    ASSERT_EQ(s.ForeignKeys.size(), 4);
    const TSDForeignKey &col = s.ForeignKeys[0];
    EXPECT_EQ(col.Name, QStringLiteral("fk_Ord_Customer"));
    EXPECT_EQ(col.SourceColumns, QStringList{"cid"});
    EXPECT_EQ(col.TargetColumns, QStringList{"id"});
    EXPECT_EQ(col.OnDelete, faCascade);
    const TSDForeignKey &fk1 = s.ForeignKeys[1];
    EXPECT_EQ(fk1.Name, QStringLiteral("fk1"));
    EXPECT_EQ(fk1.SourceColumns, (QStringList{"tail", "id"}));
    EXPECT_EQ(fk1.TargetColumns, (QStringList{"id", "code"}));
    EXPECT_EQ(fk1.OnUpdate, faSetNull);
    EXPECT_EQ(fk1.OnDelete, faNoAction);
    EXPECT_EQ(s.ForeignKeys[2].Name, QStringLiteral("fk2"));
    EXPECT_EQ(s.ForeignKeys[2].OnDelete, faRestrict);
    EXPECT_EQ(s.ForeignKeys[3].TargetColumns, QStringList{"id"}); // REFERENCES without columns: the primary key
    EXPECT_EQ(ColumnOf(s, 1, "tail").Type, ctInteger); // the column after a REFERENCES is still read
    // The unique index with a WHERE stays an index although it has one column: an index has a
    // field for the condition, a column's Unique flag has none.
    ASSERT_EQ(s.Tables[1].Indexes.size(), 1);
    EXPECT_EQ(s.Tables[1].Indexes[0].Where, QStringLiteral("tail > 1"));
    EXPECT_EQ(s.Tables[1].Comment, QStringLiteral("it's"));
}

// MySQL's prefix length of an index column is kept with the index, in each way of writing one.
TEST(SchemaParser, IndexPrefixLengthsAreKept)
{
    // Lengths runs parallel to Columns, with 0 for a column indexed whole: (a(255), b) gives {255,
    // 0}. Where no column has a prefix the list is empty, as in the last case.
    struct Case {
        const char *Sql;
        QStringList Columns;
        QList<int> Lengths;
        bool Unique;
    };
    const Case cases[] = {
        {"CREATE TABLE t (a TINYBLOB, b INT, UNIQUE INDEX ix (a(255), b));", {"a", "b"}, {255, 0}, true},
        {"CREATE TABLE t (a TEXT, b INT, KEY ix (b, a(10)));", {"b", "a"}, {0, 10}, false},
        {"CREATE TABLE t (a TEXT, b INT, UNIQUE KEY ix (a(8)));", {"a"}, {8}, true},
        {"CREATE TABLE t (a TEXT, b INT); CREATE INDEX ix ON t (a(4) DESC, b);", {"a", "b"}, {4, 0}, false},
        {"CREATE TABLE t (a TEXT, b INT, KEY ix (a, b));", {"a", "b"}, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Sql);
        const TSDSchema s = Parse(QString::fromLatin1(c.Sql));
        ASSERT_EQ(s.Tables.size(), 1);
        ASSERT_EQ(s.Tables[0].Indexes.size(), 1);
        const TSDIndex &ix = s.Tables[0].Indexes[0];
        EXPECT_EQ(ix.Name, QStringLiteral("ix")); // the name the script gives, which the engine keeps
        EXPECT_EQ(ix.Columns, c.Columns);
        EXPECT_EQ(ix.Lengths, c.Lengths);
        EXPECT_EQ(ix.Unique, c.Unique);
        // This also holds for the third case, a unique key over a(8) alone: turning it into the
        // column's flag would lose the prefix length.
        EXPECT_FALSE(s.Tables[0].Columns[0].Unique);
    }
}

// The designer's own script read back gives the same script again, on every dialect.
TEST(SchemaParser, DesignerDDLRoundTrips)
{
    for (TSQLDialect d : {sdFirebird, sdInterBase, sdMySQL, sdSQLServer, sdPostgreSQL, sdOracle, sdSQLite, sdStandard}) {
        for (const TSDSchema &model : {DesignerSampleSchema(), RichSchema(d), WideSchema(50, d)}) {
            const TSDSchema carried = CommentsAsCarried(model, d);
            const QString ddl = SchemaToDDL(carried, d, FixedStamp);
            TSDSchema back = Parse(ddl);
            // Parse gives each schema the name Schema, so the design's name is put back before the
            // second script is written.
            back.Name = model.Name;
            // Equal text shows that nothing the writer emits is lost. The field checks below add
            // what the text cannot show, a property the script never carried in the first place.
            EXPECT_EQ(SchemaToDDL(back, d, FixedStamp), ddl) << "dialect " << int(d) << " schema " << model.Name.toStdString();
            ASSERT_EQ(back.Tables.size(), model.Tables.size());
            ASSERT_EQ(back.ForeignKeys.size(), model.ForeignKeys.size());
            for (int t = 0; t < model.Tables.size(); ++t) {
                const TSDTable &a = carried.Tables[t];
                const TSDTable &b = back.Tables[t];
                EXPECT_EQ(b.Name, a.Name);
                EXPECT_EQ(b.Comment, a.Comment);
                ASSERT_EQ(b.Columns.size(), a.Columns.size()) << a.Name.toStdString();
                for (int c = 0; c < a.Columns.size(); ++c) {
                    const TSDColumn &x = a.Columns[c];
                    const TSDColumn &y = b.Columns[c];
                    EXPECT_EQ(y.Name, x.Name);
                    EXPECT_EQ(y.PrimaryKey, x.PrimaryKey) << x.Name.toStdString();
                    // A key column is unique by itself, so a Unique flag on it is not expected
                    // back.
                    EXPECT_EQ(y.Unique, x.Unique && !x.PrimaryKey) << x.Name.toStdString();
                    EXPECT_EQ(y.Check, x.Check);
                    // SQLite writes no NOT NULL for a generated column outside the key.
                    if (!(d == sdSQLite && x.AutoIncrement && !x.PrimaryKey))
                        EXPECT_EQ(y.Nullable, x.Nullable) << x.Name.toStdString();
                    // SQLite's numbered key is its row id, an INTEGER whatever the design's integer type.
                    const bool rowId = d == sdSQLite && x.AutoIncrement && x.PrimaryKey;
                    // Types are compared as the dialect's SQL, since two logical types that are
                    // written alike cannot be told apart when read back.
                    if (!rowId)
                        EXPECT_EQ(ColumnTypeToSQL(y, d), ColumnTypeToSQL(x, d)) << x.Name.toStdString();
                }
            }
            for (int k = 0; k < model.ForeignKeys.size(); ++k) {
                const TSDForeignKey &x = model.ForeignKeys[k];
                const TSDForeignKey &y = back.ForeignKeys[k];
                EXPECT_EQ(y.Name, x.Name);
                EXPECT_EQ(y.SourceTable, x.SourceTable);
                EXPECT_EQ(y.TargetTable, x.TargetTable);
                EXPECT_EQ(y.SourceColumns, x.SourceColumns);
                EXPECT_EQ(y.TargetColumns, x.TargetColumns);
                EXPECT_EQ(y.OnDelete, x.OnDelete);
                // An engine without ON UPDATE (Oracle) is given none, and reads none back.
                EXPECT_EQ(y.OnUpdate, DialectInfo(d).KeyActions.OnUpdate ? x.OnUpdate : faNoAction);
            }
        }
    }
}
