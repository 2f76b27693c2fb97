#include "DocsTestModel.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace qv;

namespace docstest {

void BuildFullModel(TQBModel &m)
{
    auto orders = std::make_unique<TQBTable>();
    orders->Id = m.TakeId();  // 1
    orders->Name = QStringLiteral("ORDERS");
    orders->Alias = QStringLiteral("o");
    orders->Schema = QStringLiteral("sales");
    orders->Comment = QStringLiteral("Orders \"open\" and closed\nsince 2020");
    orders->X = -15;
    orders->Y = 220;
    orders->Width = 240;
    orders->Scroll = 2;
    {
        TQBField id(QStringLiteral("ID"), QStringLiteral("INTEGER"), true, false);
        id.SortDirection = 1;
        id.SortOrder = 1;
        orders->Fields.push_back(id);

        TQBField status(QStringLiteral("STATUS"), QStringLiteral("VARCHAR(10)"), false, false);
        status.Alias = QStringLiteral("state");
        status.CaseEnabled = true;
        status.CaseBase = QStringLiteral("STATUS");
        status.CaseElse = QStringLiteral("'other'");
        status.CaseBranches = {{QStringLiteral("'O'"), QStringLiteral("'open'")},
                               {QStringLiteral("'C'"), QStringLiteral("'closed \\ done'")}};
        orders->Fields.push_back(status);

        TQBField total(QStringLiteral("TOTAL"), QStringLiteral("NUMERIC(12,2)"), false, false);
        total.GroupBy = true;
        total.Aggregate = 2;
        total.SortDirection = 2;
        total.SortOrder = 2;
        total.WindowFunction = 5;
        total.WindowPartition = QStringLiteral("CUSTOMER_ID");
        total.WindowOrder = QStringLiteral("ORDER_DATE DESC");
        total.WindowFrame = QStringLiteral("ROWS BETWEEN 1 PRECEDING AND CURRENT ROW");
        total.NtileCount = 4;
        total.LeadLagOffset = 2;
        total.LeadLagDefault = QStringLiteral("0");
        total.Comment = QStringLiteral("Gross total in €");
        orders->Fields.push_back(total);

        TQBField name(QStringLiteral("NAME"), QStringLiteral("VARCHAR(50)"), false, true);
        name.Selected = false;
        name.ScalarFunction = 12;
        name.ScalarArg = QStringLiteral("', '");
        name.Wrapper = 2;
        name.WrapperText = QStringLiteral("'n/a'");
        orders->Fields.push_back(name);

        // CASE flag without branches: the flag travels, the CASE texts do not.
        TQBField flag(QStringLiteral("FLAG"), QString(), false, false);
        flag.CaseEnabled = true;
        flag.Wrapper = 5;
        flag.WrapperText = QStringLiteral("CASE WHEN FLAG=1 THEN 'Y' END");
        orders->Fields.push_back(flag);
    }
    const int ordersId = orders->Id;
    m.Nodes.push_back(std::move(orders));

    auto sub = std::make_unique<TQBTable>();
    sub->Id = m.TakeId();  // 2
    sub->Kind = nkSubquery;
    sub->Name = QStringLiteral("Totals");
    sub->Alias = QStringLiteral("Totals");
    sub->Width = 220;
    sub->X = 400;
    sub->Y = 40;
    sub->SubquerySQL = QStringLiteral("SELECT \"CUSTOMER_ID\", SUM(TOTAL) AS T\r\nFROM ORDERS\tGROUP BY 1");
    const int subId = sub->Id;
    m.Nodes.push_back(std::move(sub));

    auto note = std::make_unique<TQBTable>();
    note->Id = m.TakeId();  // 3
    note->Kind = nkNote;
    note->Name = QStringLiteral("Nota");
    note->Width = 200;
    note->NoteText = QStringLiteral("Check the totals\nwith accounting \x01 ok");
    note->NoteColor = 0x405060;
    m.Nodes.push_back(std::move(note));

    auto proc = std::make_unique<TQBTable>();
    proc->Id = m.TakeId();  // 4
    proc->Kind = nkProcedure;
    proc->Name = QStringLiteral("GET_STOCK");
    proc->Caption = QStringLiteral("GET_STOCK");
    proc->ProcedureCall = QStringLiteral("EXECUTE GET_STOCK");
    proc->Width = 200;
    proc->X = 640;
    proc->Y = 300;
    proc->Fields.emplace_back(QStringLiteral("QTY"), QStringLiteral("INTEGER"), false, false);
    const int procId = proc->Id;
    m.Nodes.push_back(std::move(proc));

    auto empty = std::make_unique<TQBTable>();
    empty->Id = m.TakeId();  // 5: a table without fields
    empty->Name = QStringLiteral("AUDIT");
    m.Nodes.push_back(std::move(empty));

    auto join = std::make_unique<TQBRelation>();
    join->Id = m.TakeId();  // 6
    join->FromTable = ordersId;
    join->FromField = 0;
    join->ToTable = subId;
    join->ToField = 0;
    join->JoinType = jtLeft;
    m.Relations.push_back(std::move(join));

    auto setOp = std::make_unique<TQBRelation>();
    setOp->Id = m.TakeId();  // 7
    setOp->FromTable = subId;
    setOp->FromField = -1;
    setOp->ToTable = procId;
    setOp->ToField = -1;
    setOp->JoinType = jtCross;
    setOp->SetOperation = soUnionAll;
    m.Relations.push_back(std::move(setOp));

    auto cte = std::make_unique<TQBCte>();
    cte->Id = m.TakeId();  // 8
    cte->Name = QStringLiteral("recent");
    cte->Body = QStringLiteral("SELECT * FROM ORDERS WHERE ORDER_DATE > CURRENT_DATE - 30");
    cte->Materialized = true;
    m.Ctes.push_back(std::move(cte));
    auto tree = std::make_unique<TQBCte>();
    tree->Id = m.TakeId();  // 9
    tree->Name = QStringLiteral("tree");
    tree->Body = QStringLiteral("SELECT 1 AS N UNION ALL SELECT N + 1 FROM tree WHERE N < 5");
    tree->Recursive = true;
    m.Ctes.push_back(std::move(tree));

    auto group = std::make_unique<TWhereNode>();
    group->Id = m.TakeId();  // 10
    group->IsGroup = true;
    group->Logic = wlOr;
    const int groupId = group->Id;
    m.WhereNodes.push_back(std::move(group));

    auto c1 = std::make_unique<TWhereNode>();
    c1->Id = m.TakeId();  // 11
    c1->ParentId = groupId;
    c1->TableId = ordersId;
    c1->Field = QStringLiteral("TOTAL");
    c1->Operator = woBetween;
    c1->ValueType = wvLiteral;
    c1->Value1 = QStringLiteral("10");
    c1->Value2 = QStringLiteral("100");
    m.WhereNodes.push_back(std::move(c1));

    auto c2 = std::make_unique<TWhereNode>();
    c2->Id = m.TakeId();  // 12
    c2->ParentId = groupId;
    c2->Enabled = false;
    c2->TableId = ordersId;
    c2->Field = QStringLiteral("NAME");
    c2->Operator = woLike;
    c2->ValueType = wvParameter;
    c2->Value1 = QStringLiteral("C:\\path\\x%");
    m.WhereNodes.push_back(std::move(c2));

    auto c3 = std::make_unique<TWhereNode>();
    c3->Id = m.TakeId();  // 13
    c3->TableId = ordersId;
    c3->Field = QStringLiteral("ID");
    c3->Operator = woIn;
    c3->ValueType = wvSubquery;
    c3->Value1 = QStringLiteral("SELECT ORDER_ID FROM \"Open\"");
    m.WhereNodes.push_back(std::move(c3));

    TQBSelectOptions &o = m.Options;
    o.distinct = true;
    o.useTop = true;
    o.topCount = 25;
    o.having = QStringLiteral("SUM(TOTAL) > 0");
    o.useOffset = true;
    o.offsetRows = 50;
    o.useRet = true;
    o.retCols = QStringLiteral("ID, TOTAL");
    o.gbMode = gbRollup;
    o.lockHint = lhPlan;
    o.lockExtra = QStringLiteral("(ORDERS NATURAL)");
    o.tableHint = QStringLiteral("NOLOCK");
}

QString ReadData(const QString &name)
{
    return QString::fromUtf8(qvtest::ReadData(QStringLiteral("querybuilder_docs"), name));
}

QByteArray ReadBytes(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

} // namespace docstest
