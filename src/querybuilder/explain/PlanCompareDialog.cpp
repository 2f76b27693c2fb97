/*
 * Lets the user edit a copy of the builder's query, explain it on demand and read its plan beside
 * the plan of the unedited query. ShowPlanComparison checks the connection and the statement,
 * obtains the first plan and hands the dialog a callback that explains further statements. Compare
 * sends the edited text through that callback and passes both plans with their success flags to
 * PlanVerdict, whose text and colour fill the verdict line. The dialog knows nothing of the
 * connection; it reaches the database through the callback alone.
 */
#include "querybuilder/explain/PlanCompareDialog.h"

#include "i18n/LanguageManager.h"
#include "platform/Colors.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/UiFont.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/QueryBuilderHelpers.h"
#include "querybuilder/explain/ExplainPlan.h"
#include "querybuilder/explain/ExplainRunner.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// Builds the declarations without a selector. A bg of 0 means no background at all, so black
// cannot be asked for here.
QString Css(TColor fg, TColor bg = 0)
{
    QString s = QStringLiteral("color:") + TColorToQColor(fg).name() + QLatin1Char(';');
    if (bg)
        s += QStringLiteral("background:") + TColorToQColor(bg).name() + QLatin1Char(';');
    return s;
}

// Lines are not wrapped, so the indentation of a plan stays readable and long steps scroll
// sideways.
QPlainTextEdit *PlanMemo(const QString &name, const QString &text, QWidget *parent)
{
    auto *m = new QPlainTextEdit(text, parent);
    m->setObjectName(name);
    m->setReadOnly(true);
    m->setFont(MonoFont(8));
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    m->setStyleSheet(QStringLiteral("QPlainTextEdit{") + Css(0xC9D1D9, 0x161B22) + QLatin1Char('}'));
    return m;
}

QLabel *Header(const QString &text, TColor color, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setFont(UiFont(9, true));
    l->setStyleSheet(Css(color));
    return l;
}

} // namespace

// The first plan and its flag are kept as members beside the memo that shows the text, because
// every later comparison needs them again.
TPlanCompareDialog::TPlanCompareDialog(const QString &before, const QString &beforePlan, bool beforeOk, TExplain explain,
                                       QWidget *parent)
    : QDialog(parent), FExplain(std::move(explain)), FBeforePlan(beforePlan), FBeforeOk(beforeOk)
{
    setWindowTitle(Tr(QStringLiteral("qb.w_pc_title")));
    setStyleSheet(QStringLiteral("QDialog{background:") + TColorToQColor(0x0D1117).name() + QLatin1Char('}'));
    setSizeGripEnabled(true);
    auto *lay = new QVBoxLayout(this);
    auto *prompt = new QLabel(Tr(QStringLiteral("qb.w_pc_prompt")), this);
    prompt->setFont(UiFont(8));
    prompt->setStyleSheet(Css(0x8090A0));
    prompt->setWordWrap(true);
    lay->addWidget(prompt);
    FQuery = new QPlainTextEdit(before, this);
    FQuery->setObjectName(QStringLiteral("query"));
    FQuery->setFont(MonoFont(9));
    FQuery->setLineWrapMode(QPlainTextEdit::NoWrap);
    FQuery->setStyleSheet(QStringLiteral("QPlainTextEdit{") + Css(0xC9D1D9, 0x161B22) + QLatin1Char('}'));
    // Six text lines plus 12 pixels, measured after the font is set; the remaining height goes to
    // the plans.
    FQuery->setFixedHeight(FQuery->fontMetrics().lineSpacing() * 6 + 12);
    lay->addWidget(FQuery);
    auto *buttons = new QHBoxLayout;
    auto *close = new QPushButton(Tr(QStringLiteral("btn.close")), this);
    close->setObjectName(QStringLiteral("close"));
    FCompare = new QPushButton(Tr(QStringLiteral("qb.w_pc_compare")), this);
    FCompare->setObjectName(QStringLiteral("compare"));
    buttons->addWidget(close);
    buttons->addStretch(1);
    buttons->addWidget(FCompare);
    lay->addLayout(buttons);
    FVerdict = new QLabel(this);
    FVerdict->setObjectName(QStringLiteral("verdict"));
    FVerdict->setFont(UiFont(8));
    FVerdict->setWordWrap(true);
    // Stays hidden until the first comparison has produced a verdict.
    FVerdict->setVisible(false);
    lay->addWidget(FVerdict);
    auto *plans = new QGridLayout;
    plans->addWidget(Header(Tr(QStringLiteral("qb.w_pc_before")), 0xD29922, this), 0, 0);
    plans->addWidget(Header(Tr(QStringLiteral("qb.w_pc_after")), 0x2EA043, this), 0, 1);
    FBefore = PlanMemo(QStringLiteral("mBefore"), beforePlan, this);
    FAfter = PlanMemo(QStringLiteral("mAfter"), Tr(QStringLiteral("qb.w_pc_pending")), this);
    plans->addWidget(FBefore, 1, 0);
    plans->addWidget(FAfter, 1, 1);
    // Only the memo row grows with the window; the two headings in row 0 keep their height.
    plans->setRowStretch(1, 1);
    lay->addLayout(plans, 1);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(FCompare, &QPushButton::clicked, this, &TPlanCompareDialog::Compare);
    resize(960, 640);
}

// May run any number of times. Each run compares with the plan the dialog was opened with, not
// with the previous attempt, and replaces the text on the right.
void TPlanCompareDialog::Compare()
{
    const QString sql = FQuery->toPlainText().trimmed();
    if (sql.isEmpty()) {
        ShowMessage(this, QString(), Tr(QStringLiteral("qb.w_pc_need_query")));
        return;
    }
    // Starts as false, so a callback that returns without setting it counts as having obtained no
    // plan.
    bool ok = false;
    const QString after = FExplain(sql, &ok);
    // The returned text is shown whatever ok says; the flag only goes into the verdict.
    FAfter->setPlainText(after);
    const TPlanVerdict v = PlanVerdict(FBeforeOk, FBeforePlan, ok, after);
    FVerdict->setText(v.Text);
    FVerdict->setStyleSheet(Css(v.Color));
    FVerdict->setVisible(true);
}

void ShowPlanComparison(TOstrivel &builder, TDBConnection *connection)
{
    if (!connection || !connection->Connected()) {
        ShowMessage(&builder, QString(), Tr(QStringLiteral("msg.no_connection")));
        return;
    }
    const QString before = TrimSQLStatement(builder.GenerateSQL());
    if (before.isEmpty()) {
        ShowMessage(&builder, QString(), Tr(QStringLiteral("msg.no_sql_analyze")));
        return;
    }
    bool ok = false;
    // A failed first plan does not stop the dialog: its text appears on the left and ok travels
    // along as beforeOk.
    const QString plan = ExplainPlanText(builder, connection, before, &ok);
    // The callback holds the builder by reference and the connection as a plain pointer. Both must
    // outlive the dialog, which is a local object here and is gone when this function returns.
    TPlanCompareDialog dialog(before, plan, ok, [&builder, connection](const QString &sql, bool *done) {
        return ExplainPlanText(builder, connection, sql, done);
    }, &builder);
    dialog.exec();
}

} // namespace qv
