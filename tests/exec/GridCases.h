// Result grid edits of many kinds of SELECT, saved through the tab's session
// and checked against the whole table afterwards; shared by the SQLite cases
// and the server cases.
#pragma once

#include "editor/results/ResultSession.h"
#include "i18n/LanguageManager.h"
#include "platform/Connection.h"
#include "platform/SafeFormat.h"
#include "platform/SqlQuote.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace qvtest {

// The tables of one run: %1 in names is the run's suffix.
class TGridFixture {
public:
    qv::TDBConnection *Conn = nullptr; // the test's own connection: set up and check
    qv::TResultSession *Session = nullptr;
    qv::TSQLDialect Dialect = qv::sdSQLite;
    QString Suffix;

    QString T() const { return QStringLiteral("qv_grid_%1").arg(Suffix); }
    QString B() const { return QStringLiteral("qv_gridb_%1").arg(Suffix); }
    QString V() const { return QStringLiteral("qv_gridv_%1").arg(Suffix); }
    // A column whose name holds the dialect's closing quote and a dot.
    QString W() const
    {
        const QChar close = qv::IdentQuoteChars(Dialect).Close;
        return qv::QuoteSqlIdent(QStringLiteral("we") + close + QStringLiteral("ird.c"), Dialect);
    }
    QString Fill(QString sql) const
    {
        return sql.replace(QLatin1String("%T"), T()).replace(QLatin1String("%B"), B()).replace(QLatin1String("%V"), V())
            .replace(QLatin1String("%W"), W());
    }
    bool Exec(const QString &sql)
    {
        QSqlQuery q(Conn->Database());
        const bool ok = q.exec(Fill(sql));
        EXPECT_TRUE(ok) << Fill(sql).toStdString() << ": " << q.lastError().text().toStdString();
        return ok;
    }
    void Create()
    {
        Drop();
        Exec(QStringLiteral("CREATE TABLE %T (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(20), "
                            "code VARCHAR(20) DEFAULT 'dflt', %W VARCHAR(20))"));
        Exec(QStringLiteral("CREATE TABLE %B (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(20))"));
        Exec(QStringLiteral("CREATE VIEW %V AS SELECT id, name FROM %T"));
        Reset();
    }
    void Reset()
    {
        Exec(QStringLiteral("DELETE FROM %T"));
        Exec(QStringLiteral("DELETE FROM %B"));
        for (int i = 1; i <= 3; ++i) {
            Exec(QStringLiteral("INSERT INTO %T (id, name, code, %W) VALUES (%1, 'n%1', 'c%1', 'w%1')").arg(i));
            Exec(QStringLiteral("INSERT INTO %B (id, name) VALUES (%1, 'b%1')").arg(i));
        }
    }
    void Drop()
    {
        QSqlQuery q(Conn->Database());
        q.exec(Fill(QStringLiteral("DROP VIEW %V")));
        q.exec(Fill(QStringLiteral("DROP TABLE %T")));
        q.exec(Fill(QStringLiteral("DROP TABLE %B")));
    }
    // Every row of the table, "id|name|code|weird" joined by ";".
    QString Snapshot()
    {
        QSqlQuery q(Conn->Database());
        if (!q.exec(Fill(QStringLiteral("SELECT id, name, code, %W FROM %T ORDER BY id"))))
            return QStringLiteral("error: ") + q.lastError().text();
        QStringList rows;
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < 4; ++c)
                cells << (q.value(c).isNull() ? QStringLiteral("NULL") : q.value(c).toString().trimmed());
            rows << cells.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char(';'));
    }
    bool Run(const QString &sql)
    {
        QSignalSpy done(Session, &qv::TResultSession::Finished);
        if (Session->Execute(Fill(sql)) != qv::TResultSession::srStarted)
            return false;
        return done.wait(30000) && done.first().first().toBool();
    }
    // Saves through the tab's session, as the grid's Save button does.
    bool Save(QString *err)
    {
        bool applied = false;
        const bool ran = Session->RunOnSession(
            [&](QSqlDatabase db) { applied = Session->Model()->ApplyChanges(db, Dialect, err); }, err);
        return ran && applied;
    }
};

inline const QString GridOriginal = QStringLiteral("1|n1|c1|w1;2|n2|c2|w2;3|n3|c3|w3");

struct TGridCase {
    const char *Select;
    bool Editable;        // the result can be edited at all
    int Column;           // the cell of row 0 edited; -1: none
    bool CellEditable;    // setData of that cell is taken
    const char *After;    // the table after the save
};

// Each select edits row 0 (id 1) and saves; only the edited cell may change.
inline const TGridCase GridCases[] = {
    {"SELECT id, name FROM %T ORDER BY id", true, 1, true, "1|edited|c1|w1;2|n2|c2|w2;3|n3|c3|w3"},
    // An expression named like the key is no key: nothing proves which row it is.
    {"SELECT id + 1 AS id, name FROM %T ORDER BY 1", false, -1, false, nullptr},
    // Aliases that swap two column names: the edit goes to the column the value came from.
    {"SELECT name AS id, id AS name FROM %T ORDER BY 2", true, 0, true, "1|edited|c1|w1;2|n2|c2|w2;3|n3|c3|w3"},
    {"SELECT id, 'lit' AS name, code FROM %T ORDER BY id", true, 1, false, nullptr},
    {"SELECT id, 'lit' AS name, code FROM %T ORDER BY id", true, 2, true, "1|n1|edited|w1;2|n2|c2|w2;3|n3|c3|w3"},
    {"SELECT name, code AS name2, id FROM %T ORDER BY id", true, 1, true, "1|n1|edited|w1;2|n2|c2|w2;3|n3|c3|w3"},
    // The same column twice could take two values in one save.
    {"SELECT id, name, name AS again FROM %T ORDER BY id", true, 1, false, nullptr},
    {"SELECT t.id, t.name FROM %T t JOIN %B b ON b.id = t.id ORDER BY t.id", false, -1, false, nullptr},
    {"SELECT t.id, b.name FROM %T t, %B b WHERE b.id = t.id ORDER BY t.id", false, -1, false, nullptr},
    {"SELECT id, name FROM %V ORDER BY id", false, -1, false, nullptr},
    {"SELECT id, (SELECT name FROM %B b WHERE b.id = t.id) AS name FROM %T t ORDER BY id", true, 1, false, nullptr},
    {"SELECT id, %W FROM %T ORDER BY id", true, 1, true, "1|n1|c1|edited;2|n2|c2|w2;3|n3|c3|w3"},
    {"SELECT %W AS name, id FROM %T ORDER BY id", true, 0, true, "1|n1|c1|edited;2|n2|c2|w2;3|n3|c3|w3"},
};

inline void CheckGridCases(TGridFixture &f)
{
    for (const TGridCase &c : GridCases) {
        SCOPED_TRACE(f.Fill(QString::fromLatin1(c.Select)).toStdString());
        f.Reset();
        ASSERT_TRUE(f.Run(QString::fromLatin1(c.Select))) << f.Session->StatusText.toStdString();
        qv::TResultModel *m = f.Session->Model();
        ASSERT_TRUE(m);
        EXPECT_EQ(m->CanModify(), c.Editable) << m->NotEditableReason().toStdString();
        if (!c.Editable) {
            EXPECT_FALSE(m->NotEditableReason().isEmpty());
            EXPECT_FALSE(m->SetEditMode(true));
            EXPECT_FALSE(m->setData(m->index(0, 0), QStringLiteral("edited")));
        } else {
            ASSERT_TRUE(m->SetEditMode(true));
            EXPECT_EQ(m->setData(m->index(0, c.Column), QStringLiteral("edited")), c.CellEditable);
            EXPECT_EQ(bool(m->flags(m->index(0, c.Column)) & Qt::ItemIsEditable), c.CellEditable);
            if (!c.CellEditable)
                EXPECT_FALSE(m->ReadOnlyColumnsText().isEmpty());
            QString err;
            EXPECT_TRUE(f.Save(&err)) << err.toStdString();
        }
        EXPECT_EQ(f.Snapshot().toStdString(), (c.After ? QString::fromLatin1(c.After) : GridOriginal).toStdString());
    }
}

// An UPDATE that finds its row gone rolls the whole save back and names the row.
inline void CheckZeroRowUpdateRollsBack(TGridFixture &f)
{
    f.Reset();
    ASSERT_TRUE(f.Run(QStringLiteral("SELECT id, name FROM %T ORDER BY id")));
    qv::TResultModel *m = f.Session->Model();
    ASSERT_TRUE(m->SetEditMode(true));
    ASSERT_TRUE(m->setData(m->index(0, 1), QStringLiteral("first")));
    ASSERT_TRUE(m->setData(m->index(1, 1), QStringLiteral("second")));
    ASSERT_TRUE(f.Exec(QStringLiteral("DELETE FROM %T WHERE id = 2")));
    QString err;
    EXPECT_FALSE(f.Save(&err));
    const QString row = qv::Fmt(qv::Tr(QStringLiteral("edit.row_numbered")), 2, m->Key().ColumnNames[0] + QStringLiteral(" = 2"));
    EXPECT_TRUE(err.startsWith(row)) << err.toStdString();
    EXPECT_TRUE(err.contains(qv::Fmt(qv::Tr(QStringLiteral("edit.err_rows_affected")), 0))) << err.toStdString();
    EXPECT_EQ(m->PendingCount(), 2);
    EXPECT_EQ(m->RowStatus(0), qv::rsModified);
    EXPECT_EQ(f.Snapshot(), QStringLiteral("1|n1|c1|w1;3|n3|c3|w3"));

    // An UPDATE that sets the values the row already has still finds its one row.
    f.Reset();
    ASSERT_TRUE(f.Run(QStringLiteral("SELECT id, name FROM %T ORDER BY id")));
    m = f.Session->Model();
    m->SetEditMode(true);
    m->setData(m->index(0, 1), QStringLiteral("x"));
    ASSERT_TRUE(f.Exec(QStringLiteral("UPDATE %T SET name = 'x' WHERE id = 1")));
    EXPECT_TRUE(f.Save(&err)) << err.toStdString();
}

// A save inside the user's own transaction nests in it: the user's ROLLBACK still takes the edit back.
inline void CheckSaveInsideUserTransaction(TGridFixture &f, const char *begin)
{
    f.Reset();
    ASSERT_TRUE(f.Run(QString::fromLatin1(begin))) << f.Session->StatusText.toStdString();
    ASSERT_TRUE(f.Run(QStringLiteral("SELECT id, name FROM %T ORDER BY id")));
    qv::TResultModel *m = f.Session->Model();
    ASSERT_TRUE(m->SetEditMode(true));
    ASSERT_TRUE(m->setData(m->index(0, 1), QStringLiteral("inside")));
    QString err;
    ASSERT_TRUE(f.Save(&err)) << err.toStdString();
    ASSERT_TRUE(f.Run(QStringLiteral("SELECT name FROM %T WHERE id = 1")));
    EXPECT_EQ(f.Session->Model()->data(f.Session->Model()->index(0, 0)).toString(), QStringLiteral("inside"));
    ASSERT_TRUE(f.Run(QStringLiteral("ROLLBACK")));
    EXPECT_EQ(f.Snapshot(), GridOriginal);
}

// A new row is read back by its key: the column default shows in the grid.
inline void CheckInsertReadsBack(TGridFixture &f)
{
    f.Reset();
    ASSERT_TRUE(f.Run(QStringLiteral("SELECT id, name, code FROM %T ORDER BY id")));
    qv::TResultModel *m = f.Session->Model();
    ASSERT_TRUE(m->SetEditMode(true));
    const int r = m->AppendNewRow();
    m->setData(m->index(r, 0), QStringLiteral("7"));
    m->setData(m->index(r, 1), QStringLiteral("new"));
    QString err;
    ASSERT_TRUE(f.Save(&err)) << err.toStdString();
    EXPECT_EQ(m->data(m->index(r, 2)).toString().trimmed(), QStringLiteral("dflt"));
    EXPECT_EQ(m->RowStatus(r), qv::rsUnchanged);
    EXPECT_EQ(f.Snapshot(), GridOriginal + QStringLiteral(";7|new|dflt|NULL"));
}

// A key the engine generates comes back (RETURNING, or the last id) and the row is read by it.
inline void CheckGeneratedKeyReadsBack(TGridFixture &f, const char *autoKeyColumn)
{
    QSqlQuery q(f.Conn->Database());
    const QString table = QStringLiteral("qv_grida_%1").arg(f.Suffix);
    q.exec(QStringLiteral("DROP TABLE ") + table);
    ASSERT_TRUE(f.Exec(QStringLiteral("CREATE TABLE %1 (%2, name VARCHAR(20), code VARCHAR(20) DEFAULT 'dflt')")
                           .arg(table, QString::fromLatin1(autoKeyColumn))));
    ASSERT_TRUE(f.Run(QStringLiteral("SELECT id, name, code FROM %1").arg(table)));
    qv::TResultModel *m = f.Session->Model();
    ASSERT_TRUE(m->SetEditMode(true)) << m->NotEditableReason().toStdString();
    const int r = m->AppendNewRow();
    m->setData(m->index(r, 1), QStringLiteral("auto"));
    QString err;
    ASSERT_TRUE(f.Save(&err)) << err.toStdString();
    q.exec(QStringLiteral("SELECT id FROM %1 WHERE name = 'auto'").arg(table));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(m->data(m->index(r, 0), Qt::UserRole).toLongLong(), q.value(0).toLongLong());
    EXPECT_EQ(m->data(m->index(r, 2)).toString().trimmed(), QStringLiteral("dflt"));
    q.finish(); // an open read would hold SQLite's lock against the save
    // The read-back row edits like any other.
    m->setData(m->index(r, 1), QStringLiteral("again"));
    EXPECT_TRUE(f.Save(&err)) << err.toStdString();
    q.exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE name = 'again'").arg(table));
    EXPECT_TRUE(q.next() && q.value(0).toInt() == 1);
    q.finish();
    f.Session->Wait();
}

// A table and a key column whose names hold the closing quote and a dot: the key is
// still found, the save goes to the one row.
inline void CheckKeyNamesWithQuotes(TGridFixture &f)
{
    const QChar close = qv::IdentQuoteChars(f.Dialect).Close;
    const QString table = qv::QuoteSqlIdent(QStringLiteral("qv_gr") + close + QStringLiteral("id.k_") + f.Suffix, f.Dialect);
    const QString key = qv::QuoteSqlIdent(QStringLiteral("it") + close + QStringLiteral("em"), f.Dialect);
    QSqlQuery q(f.Conn->Database());
    q.exec(QStringLiteral("DROP TABLE ") + table);
    ASSERT_TRUE(f.Exec(QStringLiteral("CREATE TABLE %1 (%2 INTEGER NOT NULL PRIMARY KEY, name VARCHAR(20))").arg(table, key)));
    ASSERT_TRUE(f.Exec(QStringLiteral("INSERT INTO %1 (%2, name) VALUES (1, 'one')").arg(table, key)));
    ASSERT_TRUE(f.Exec(QStringLiteral("INSERT INTO %1 (%2, name) VALUES (2, 'two')").arg(table, key)));
    ASSERT_TRUE(f.Run(QStringLiteral("SELECT %2, name FROM %1 ORDER BY 1").arg(table, key))) << f.Session->StatusText.toStdString();
    qv::TResultModel *m = f.Session->Model();
    ASSERT_TRUE(m->CanModify()) << m->NotEditableReason().toStdString();
    EXPECT_EQ(m->Key().KindText, QStringLiteral("primary key"));
    EXPECT_EQ(m->Key().ColumnNames, QStringList{QStringLiteral("it") + close + QStringLiteral("em")});
    ASSERT_TRUE(m->SetEditMode(true));
    ASSERT_TRUE(m->setData(m->index(1, 1), QStringLiteral("edited")));
    QString err;
    EXPECT_TRUE(f.Save(&err)) << err.toStdString();
    f.Session->Wait();
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT name FROM %1 ORDER BY %2").arg(table, key)));
    QStringList names;
    while (q.next())
        names << q.value(0).toString().trimmed();
    EXPECT_EQ(names, (QStringList{QStringLiteral("one"), QStringLiteral("edited")}));
    q.finish();
}

} // namespace qvtest
