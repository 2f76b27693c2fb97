// The plan comparison dialog: the plan of the builder's current query beside the
// plan of a modified query the user types, and one line saying whether the
// modified plan holds fewer or more full scans.
#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qv {

class TDBConnection;
class TOstrivel;

class TPlanCompareDialog : public QDialog {
    Q_OBJECT
public:
    // explain: the plan text of a statement, ok false when no plan was obtained.
    using TExplain = std::function<QString(const QString &sql, bool *ok)>;
    TPlanCompareDialog(const QString &before, const QString &beforePlan, bool beforeOk, TExplain explain,
                       QWidget *parent = nullptr);

    QPlainTextEdit *Query() const { return FQuery; }
    QPlainTextEdit *BeforePlan() const { return FBefore; }
    QPlainTextEdit *AfterPlan() const { return FAfter; }
    QLabel *Verdict() const { return FVerdict; }
    QPushButton *CompareButton() const { return FCompare; }
    void Compare();

private:
    TExplain FExplain;
    QString FBeforePlan;
    bool FBeforeOk = false;
    QPlainTextEdit *FQuery = nullptr;
    QPlainTextEdit *FBefore = nullptr;
    QPlainTextEdit *FAfter = nullptr;
    QLabel *FVerdict = nullptr;
    QPushButton *FCompare = nullptr;
};

void ShowPlanComparison(TOstrivel &builder, TDBConnection *connection);

} // namespace qv
