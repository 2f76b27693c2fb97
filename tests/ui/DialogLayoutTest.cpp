// The dialogs laid out by Qt layouts still give the results their buttons promise: the
// values typed, the flags ticked, and nothing changed when they are cancelled.
#include "editor/exec/SQLExecParamsDialog.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/canvas/QBCanvas.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace qv;

namespace {

// Runs `f` on the modal dialog the next call opens.
void OnModal(std::function<void(QDialog *)> f)
{
    // The zero timer fires only once an event loop runs, so it has to be queued before the
    // blocking call and then fires inside the dialog's own loop. `f` is copied into the lambda
    // because the parameter is gone by then. It must close the dialog, or the blocked call does
    // not return.
    QTimer::singleShot(0, [f] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        f(d);
    });
}

template <class W>
W *Child(QDialog *d, const char *name)
{
    auto *w = d->findChild<W *>(QLatin1String(name));
    // EXPECT rather than ASSERT, since ASSERT's bare return does not compile in a function that
    // returns a value.
    EXPECT_NE(w, nullptr) << name;
    return w;
}

} // namespace

TEST(ExecParamsDialog, RunReturnsTheTrimmedValuesAndCancelReturnsNothing)
{
    for (const bool run : {true, false}) {
        TSQLExecParamsDialog dlg({QStringLiteral("id"), QStringLiteral("name")});
        dlg.Grid()->item(0, 2)->setText(QStringLiteral("  42 "));
        dlg.Grid()->item(1, 2)->setText(QStringLiteral("Rome"));
        dlg.findChild<QCheckBox *>()->setChecked(false);
        // Queued before exec() blocks; the captured references stay good because exec() returns
        // only after the click has closed the dialog.
        QTimer::singleShot(0, [&] { dlg.findChild<QPushButton *>(QLatin1String(run ? "run" : "cancel"))->click(); });
        EXPECT_EQ(dlg.exec(), run ? QDialog::Accepted : QDialog::Rejected);
        // Only the result code tells run from cancel: Values() gives "42" for "  42 " either way.
        EXPECT_EQ(dlg.Values(), (QStringList{QStringLiteral("42"), QStringLiteral("Rome")}));
        EXPECT_FALSE(dlg.EmptyAsNull());
    }
}

TEST(ExecParamsDialog, GridKeepsItsHeightForTheParameterCount)
{
    // From 1 to 10 names the minimum grows by 198, an average of 22 for each added row; 11 and 30
    // names stay at 446.
    const struct {
        int Count;
        int MinHeight;
    } cases[] = {{1, 248}, {10, 446}, {11, 446}, {30, 446}};
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Count << " names");
        QStringList names;
        for (int i = 0; i < c.Count; ++i)
            names << QStringLiteral("p%1").arg(i);
        TSQLExecParamsDialog dlg(names);
        EXPECT_EQ(dlg.Grid()->rowCount(), c.Count);
        EXPECT_EQ(dlg.Grid()->minimumHeight(), c.MinHeight) << c.Count;
        EXPECT_GE(dlg.Grid()->minimumWidth(), 500);
        // Compares two truth values, so the policy must be AlwaysOff from 11 names on and must be
        // something else up to 10.
        EXPECT_EQ(dlg.Grid()->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff, c.Count > 10) << c.Count;
    }
}

TEST(EditCteDialog, OkAppliesTheEditsAndAnEmptyNameOrCancelKeepsTheCte)
{
    const struct {
        const char *Name;
        const char *Button; // "btn1" is OK, "btn2" Cancel
        const char *ExpectedName;
        bool ExpectedMaterialized;
    } cases[] = {
        {"  open_orders ", "btn1", "open_orders", true},
        {"   ", "btn1", "orders", false},
        {"other", "btn2", "orders", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TOstrivel b;
        const int id = b.Canvas->AddCTE(QStringLiteral("orders"), QStringLiteral("SELECT 1"), false);
        OnModal([&](QDialog *d) {
            Child<QLineEdit>(d, "name")->setText(QLatin1String(c.Name));
            Child<QPlainTextEdit>(d, "body")->setPlainText(QStringLiteral("SELECT 2"));
            Child<QCheckBox>(d, "materialized")->setChecked(true);
            Child<QPushButton>(d, c.Button)->click();
        });
        b.Canvas->EditCTEDialog(id);
        ASSERT_EQ(b.Model.Ctes.size(), 1u);
        const TQBCte &cte = *b.Model.Ctes.front();
        EXPECT_EQ(cte.Name, QLatin1String(c.ExpectedName));
        // The dialog is filled in the same way in each case, so ExpectedMaterialized also says
        // whether the edits were applied: true goes with the typed "SELECT 2", false with the
        // starting "SELECT 1".
        EXPECT_EQ(cte.Body, QLatin1String(c.ExpectedMaterialized ? "SELECT 2" : "SELECT 1"));
        EXPECT_EQ(cte.Materialized, c.ExpectedMaterialized);
    }
}

TEST(AddSubqueryDialog, AddsANodeWithItsAliasOrSubqAndNothingForAnEmptySql)
{
    const struct {
        const char *Sql;
        const char *Alias;
        int Nodes;
        const char *ExpectedName;
    } cases[] = {
        {"SELECT id FROM t", " recent ", 1, "recent"},
        {"SELECT id FROM t", "  ", 1, "subq"},
        {"  \n ", "x", 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Sql);
        TOstrivel b;
        OnModal([&](QDialog *d) {
            Child<QPlainTextEdit>(d, "sql")->setPlainText(QLatin1String(c.Sql));
            Child<QLineEdit>(d, "alias")->setText(QLatin1String(c.Alias));
            Child<QPushButton>(d, "btn1")->click();
        });
        b.Canvas->ShowAddSubqueryDialog();
        // ASSERT leaves the test on a wrong count, so front() below is not called on an empty
        // list. The blank SQL case expects 0 and skips the name.
        ASSERT_EQ(int(b.Model.Nodes.size()), c.Nodes);
        if (c.Nodes) {
            EXPECT_EQ(b.Model.Nodes.front()->Name, QLatin1String(c.ExpectedName));
        }
    }
}
