/*
 * Turns a builder model and its view into JSON text and reads such text back into new records.
 * TWriter appends straight to one string, while reading first parses the whole text into a value
 * tree from which TReader fills the records. The two sides are tied only by their short keys, so a
 * key added or renamed in one must be changed in the other. A missing key is accepted and a value
 * of the wrong type ends the read, which lets the writer leave out members that are not set. After
 * the lists are read, the id counter is raised above the ids found.
 */
#include "querybuilder/documents/QBStateJson.h"

#include "querybuilder/documents/QBJson.h"

#include <algorithm>

namespace qv {

namespace {

// ---------------------------------------------------------------- writing

class TWriter {
public:
    // The one buffer that all methods append to. Nothing tracks whether a comma is due, so whoever
    // writes a member also places the commas around it.
    QString Out;

    // The key goes out unescaped, so it must be a plain literal without quotes or backslashes.
    // Int(u"x", 5) gives "x":5.
    void Key(const char16_t *key)
    {
        Out.append(u'"');
        Out.append(QStringView(key));
        Out.append(QLatin1String("\":"));
    }
    void Int(const char16_t *key, int v)
    {
        Key(key);
        Out.append(QString::number(v));
    }
    void Bool(const char16_t *key, bool v)
    {
        Key(key);
        Out.append(v ? QLatin1String("true") : QLatin1String("false"));
    }
    void Text(const char16_t *key, const QString &v)
    {
        Key(key);
        // Unlike keys, values are free text, so quoting and escaping are left to AppendJsonString.
        AppendJsonString(Out, v);
    }
    void Comma() { Out.append(u','); }

    // Writes the members that are always present first, then the optional groups. Each optional
    // group starts with its own comma, so any mix of them still gives valid JSON.
    void Field(const TQBField &f)
    {
        Out.append(u'{');
        Text(u"fn", f.Name); Comma();
        Text(u"ft", f.Type); Comma();
        Text(u"fa", f.Alias); Comma();
        Bool(u"pk", f.PrimaryKey); Comma();
        Bool(u"fk", f.ForeignKey); Comma();
        Bool(u"sel", f.Selected); Comma();
        Bool(u"gb", f.GroupBy); Comma();
        Int(u"agg", f.Aggregate); Comma();
        Int(u"sd", f.SortDirection); Comma();
        Int(u"so", f.SortOrder); Comma();
        // The last fixed member takes no comma, because nothing may follow it.
        Bool(u"ce", f.CaseEnabled);
        // An enabled CASE without branches is stored as its flag alone; the base and else texts go
        // out only together with at least one branch.
        if (f.CaseEnabled && !f.CaseBranches.empty()) {
            Comma(); Text(u"cwbase", f.CaseBase);
            Comma(); Text(u"cwelse", f.CaseElse);
            Comma(); Key(u"cwbr");
            Out.append(u'[');
            for (size_t i = 0; i < f.CaseBranches.size(); ++i) {
                if (i)
                    Comma();
                Out.append(u'{');
                Text(u"w", f.CaseBranches[i].When); Comma();
                Text(u"t", f.CaseBranches[i].Then);
                Out.append(u'}');
            }
            Out.append(u']');
        }
        // Zero means no window function, and the whole group is then left out. The reader looks at
        // the other window members only when "wf" is above zero, so they have to travel with it.
        if (f.WindowFunction != 0) {
            Comma(); Int(u"wf", f.WindowFunction);
            Comma(); Text(u"wp", f.WindowPartition);
            Comma(); Text(u"wo", f.WindowOrder);
            Comma(); Text(u"wfr", f.WindowFrame);
            Comma(); Int(u"wn", f.NtileCount);
            Comma(); Int(u"wlo", f.LeadLagOffset);
            Comma(); Text(u"wld", f.LeadLagDefault);
        }
        if (f.ScalarFunction != 0) {
            Comma(); Int(u"sf", f.ScalarFunction);
            Comma(); Text(u"sa", f.ScalarArg);
        }
        if (!f.StringAggSeparator.isEmpty()) {
            Comma(); Text(u"sas", f.StringAggSeparator);
        }
        if (!f.Comment.isEmpty()) {
            Comma(); Text(u"fc", f.Comment);
        }
        // The computed expression goes last under keys older readers skip.
        if (f.Wrapper != 0 || !f.WrapperText.isEmpty()) {
            Comma(); Int(u"ek", f.Wrapper);
            Comma(); Text(u"ex", f.WrapperText);
        }
        Out.append(u'}');
    }

    // Writes its own leading comma, unlike the relation, CTE and condition lists, whose loops do
    // it. The caller therefore passes true for the first node and false for the rest.
    void Node(const TQBTable &n, bool first)
    {
        if (!first)
            Comma();
        Out.append(u'{');
        Int(u"id", n.Id); Comma();
        Text(u"name", n.Name); Comma();
        Text(u"alias", n.Alias); Comma();
        Text(u"schema", n.Schema); Comma();
        Text(u"comment", n.Comment); Comma();
        Int(u"x", n.X); Comma();
        Int(u"y", n.Y); Comma();
        Int(u"w", n.Width); Comma();
        Int(u"nt", n.Kind); Comma();
        Text(u"sql", n.SubquerySQL); Comma();
        Text(u"annot", n.NoteText); Comma();
        Int(u"annotcol", n.NoteColor); Comma();
        // The comma is unconditional here and after the two optional members below, because
        // "fields" always follows, even as an empty array.
        Int(u"scroll", n.Scroll); Comma();
        // Procedure call and caption only when set, so other nodes keep the plain form.
        if (!n.ProcedureCall.isEmpty()) {
            Text(u"call", n.ProcedureCall); Comma();
        }
        if (!n.Caption.isEmpty()) {
            Text(u"cap", n.Caption); Comma();
        }
        Key(u"fields");
        Out.append(QLatin1String("[\n"));
        for (size_t i = 0; i < n.Fields.size(); ++i) {
            if (i)
                Comma();
            Field(n.Fields[i]);
        }
        Out.append(QLatin1String("]}\n"));
    }
};

} // namespace

// Writes the document from the model's records and options plus the view that is passed in. A
// field's Selected flag is stored, but a node's is not, so the diagram's node selection does not
// travel with the text. The list pointers are dereferenced without a test and must not be null.
QString WriteDesignerState(const TQBModel &model, const TQBStateView &view)
{
    TWriter w;
    // About 300 characters per field row keeps appends from reallocating on big diagrams.
    size_t fields = 0;
    for (const auto &n : model.Nodes)
        fields += n->Fields.size();
    // Only an estimate, and the string still grows when long SQL or comments exceed it. Ten tables
    // with 100 fields in all, 20 relations and 5 conditions reserve 1024 + 4000 + 32000 + 1600 +
    // 800 = 39424 characters.
    w.Out.reserve(qsizetype(1024 + model.Nodes.size() * 400 + fields * 320 + model.Relations.size() * 80
                            + model.WhereNodes.size() * 160));
    const TQBSelectOptions &o = model.Options;

    w.Out.append(QLatin1String("{\n"));
    // ReadDesignerState does not look at this number; it copes with differing texts through
    // missing keys and defaults.
    w.Int(u"version", 6); w.Comma();
    w.Int(u"panX", view.PanX); w.Comma();
    w.Int(u"panY", view.PanY); w.Comma();
    w.Key(u"zoom");
    // Six fixed decimals: 1.25 is written as 1.250000, and a zoom of one third comes back as
    // 0.333333.
    w.Out.append(QString::number(view.Zoom, 'f', 6));  // C locale whatever the user's settings
    w.Comma();
    w.Int(u"nextID", model.NextId.load());
    w.Out.append(QLatin1String(",\n"));

    w.Bool(u"distinct", o.distinct); w.Comma();
    w.Bool(u"useTop", o.useTop); w.Comma();
    w.Int(u"topCount", o.topCount); w.Comma();
    w.Text(u"having", o.having); w.Comma();
    w.Bool(u"genWhere", view.GenWhere); w.Comma();
    w.Bool(u"genOrderBy", view.GenOrderBy); w.Comma();
    w.Int(u"gbMode", o.gbMode); w.Comma();
    w.Int(u"lockHint", o.lockHint); w.Comma();
    w.Text(u"lockExtra", o.lockExtra); w.Comma();
    w.Text(u"tableHint", o.tableHint); w.Comma();
    w.Bool(u"useOffset", o.useOffset); w.Comma();
    w.Int(u"offsetRows", o.offsetRows); w.Comma();
    w.Bool(u"useRet", o.useRet); w.Comma();
    w.Text(u"retCols", o.retCols);
    w.Out.append(QLatin1String(",\n"));

    w.Key(u"tables");
    w.Out.append(QLatin1String("[\n"));
    bool first = true;
    for (const auto &n : model.Nodes) {
        w.Node(*n, first);
        first = false;
    }
    w.Out.append(QLatin1String("],\n"));

    w.Key(u"rels");
    w.Out.append(QLatin1String("[\n"));
    for (size_t i = 0; i < model.Relations.size(); ++i) {
        const TQBRelation &r = *model.Relations[i];
        if (i)
            w.Comma();
        w.Out.append(u'{');
        w.Int(u"id", r.Id); w.Comma();
        // Short keys are unique only within their own object: "ft" is the source table here but
        // the type in a field row, and "fn" likewise occurs in both field rows and conditions.
        w.Int(u"ft", r.FromTable); w.Comma();
        w.Int(u"ff", r.FromField); w.Comma();
        w.Int(u"tt", r.ToTable); w.Comma();
        w.Int(u"tf", r.ToField); w.Comma();
        w.Int(u"jt", r.JoinType); w.Comma();
        w.Int(u"sot", r.SetOperation);
        w.Out.append(u'}');
    }
    w.Out.append(QLatin1String("],\n"));

    w.Key(u"ctes");
    w.Out.append(QLatin1String("[\n"));
    for (size_t i = 0; i < model.Ctes.size(); ++i) {
        const TQBCte &c = *model.Ctes[i];
        if (i)
            w.Comma();
        w.Out.append(u'{');
        w.Int(u"id", c.Id); w.Comma();
        w.Text(u"name", c.Name); w.Comma();
        w.Text(u"body", c.Body); w.Comma();
        w.Bool(u"rec", c.Recursive); w.Comma();
        w.Bool(u"mat", c.Materialized);
        w.Out.append(u'}');
    }
    w.Out.append(QLatin1String("],\n"));

    w.Key(u"where");
    w.Out.append(QLatin1String("[\n"));
    // The conditions are stored as a flat list in model order. Nesting is carried by each record's
    // "pid", not by nested JSON, so the id and the parent id must both be written.
    for (size_t i = 0; i < model.WhereNodes.size(); ++i) {
        const TWhereNode &n = *model.WhereNodes[i];
        if (i)
            w.Comma();
        w.Out.append(u'{');
        w.Int(u"id", n.Id); w.Comma();
        w.Int(u"pid", n.ParentId); w.Comma();
        w.Bool(u"grp", n.IsGroup); w.Comma();
        w.Bool(u"en", n.Enabled); w.Comma();
        w.Int(u"lg", n.Logic); w.Comma();
        w.Int(u"tid", n.TableId); w.Comma();
        w.Text(u"fn", n.Field); w.Comma();
        w.Int(u"op", n.Operator); w.Comma();
        w.Int(u"vt", n.ValueType); w.Comma();
        w.Text(u"v1", n.Value1); w.Comma();
        w.Text(u"v2", n.Value2);
        w.Out.append(u'}');
    }
    w.Out.append(QLatin1String("]\n}"));
    return w.Out;
}

// ---------------------------------------------------------------- reading

namespace {

// Reads members by exact key; a missing key leaves the target at its default, a value
// of the wrong type stops the whole read.
class TReader {
public:
    // The reason for the first failure. The reads are chained with && and stop there, so no later
    // failure overwrites it.
    QString Error;

    // Always returns false, so that it can end the || chains below. A refused "panX" gives: member
    // "panX" is not an integer.
    bool Bad(const char16_t *key, const char *what)
    {
        Error = QStringLiteral("member \"") + QStringView(key).toString() + QStringLiteral("\" is not ")
                + QLatin1String(what);
        return false;
    }
    // The three steps run left to right: a missing key succeeds with dst untouched, a value that
    // converts succeeds with dst set, and anything else records the error and fails. Double, Bool
    // and Text work the same way.
    bool Int(const TQBJsonValue &o, const char16_t *key, int &dst)
    {
        const TQBJsonValue *v = o.Find(key);
        return !v || JsonToInt(*v, dst) || Bad(key, "an integer");
    }
    bool Double(const TQBJsonValue &o, const char16_t *key, double &dst)
    {
        const TQBJsonValue *v = o.Find(key);
        return !v || JsonToDouble(*v, dst) || Bad(key, "a number");
    }
    bool Bool(const TQBJsonValue &o, const char16_t *key, bool &dst)
    {
        const TQBJsonValue *v = o.Find(key);
        return !v || JsonToBool(*v, dst) || Bad(key, "a boolean");
    }
    bool Text(const TQBJsonValue &o, const char16_t *key, QString &dst)
    {
        const TQBJsonValue *v = o.Find(key);
        return !v || JsonToText(*v, dst) || Bad(key, "a string");
    }
    // A member that should be an array and is something else counts as missing.
    static const TQBJsonValue *Array(const TQBJsonValue &o, const char16_t *key)
    {
        const TQBJsonValue *v = o.Find(key);
        // A text with "tables":{} thus loads with no tables instead of failing.
        return v && v->IsArray() ? v : nullptr;
    }

    // Expects a newly made field: missing keys keep what f already holds, and CASE branches are
    // appended to those it has.
    bool Field(const TQBJsonValue &o, TQBField &f)
    {
        if (!(Text(o, u"fn", f.Name) && Text(o, u"ft", f.Type) && Text(o, u"fa", f.Alias)
              && Bool(o, u"pk", f.PrimaryKey) && Bool(o, u"fk", f.ForeignKey) && Bool(o, u"sel", f.Selected)
              && Bool(o, u"gb", f.GroupBy) && Int(o, u"agg", f.Aggregate) && Int(o, u"sd", f.SortDirection)
              && Int(o, u"so", f.SortOrder) && Bool(o, u"ce", f.CaseEnabled)))
            return false;
        // The flag was read just above, so the order matters. With it false or missing, any CASE
        // members in the text are ignored.
        if (f.CaseEnabled) {
            if (!(Text(o, u"cwbase", f.CaseBase) && Text(o, u"cwelse", f.CaseElse)))
                return false;
            if (const TQBJsonValue *br = Array(o, u"cwbr")) {
                for (const TQBJsonValue &e : br->Items) {
                    // An entry that is not an object is passed over, whereas an object with a
                    // member of the wrong type fails the read. The field and record lists follow
                    // the same rule.
                    if (!e.IsObject())
                        continue;
                    TQBCaseBranch b;
                    if (!(Text(e, u"w", b.When) && Text(e, u"t", b.Then)))
                        return false;
                    f.CaseBranches.push_back(std::move(b));
                }
            }
        }
        // Read into a local so that a missing, zero or negative number leaves the field's window
        // members at their defaults.
        int wf = 0;
        if (!Int(o, u"wf", wf))
            return false;
        if (wf > 0) {
            f.WindowFunction = wf;
            // A missing bucket count reads 0 as older files expect; a missing offset
            // reads 1, since LEAD/LAG with offset 0 would return the row itself.
            f.NtileCount = 0;
            f.LeadLagOffset = 1;
            if (!(Text(o, u"wp", f.WindowPartition) && Text(o, u"wo", f.WindowOrder)
                  && Text(o, u"wfr", f.WindowFrame) && Int(o, u"wn", f.NtileCount)
                  && Int(o, u"wlo", f.LeadLagOffset) && Text(o, u"wld", f.LeadLagDefault)))
                return false;
        }
        int sf = 0;
        if (!Int(o, u"sf", sf))
            return false;
        if (sf > 0) {
            f.ScalarFunction = sf;
            if (!Text(o, u"sa", f.ScalarArg))
                return false;
        }
        // These need no guard: the writer leaves them out when they are not set, and a missing key
        // then keeps the default of the new field.
        return Text(o, u"sas", f.StringAggSeparator) && Text(o, u"fc", f.Comment) && Int(o, u"ek", f.Wrapper)
               && Text(o, u"ex", f.WrapperText);
    }

    // Fills a new node and then its field rows in stored order. The first bad field fails the
    // node, and with it the whole read.
    bool Node(const TQBJsonValue &o, TQBTable &n)
    {
        if (!(Int(o, u"id", n.Id) && Text(o, u"name", n.Name) && Text(o, u"alias", n.Alias)
              && Text(o, u"schema", n.Schema) && Text(o, u"comment", n.Comment) && Int(o, u"x", n.X)
              && Int(o, u"y", n.Y) && Int(o, u"w", n.Width) && Int(o, u"nt", n.Kind)
              && Text(o, u"sql", n.SubquerySQL) && Text(o, u"annot", n.NoteText)
              && Int(o, u"annotcol", n.NoteColor) && Int(o, u"scroll", n.Scroll)
              && Text(o, u"call", n.ProcedureCall) && Text(o, u"cap", n.Caption)))
            return false;
        if (const TQBJsonValue *fields = Array(o, u"fields")) {
            n.Fields.reserve(fields->Items.size());
            for (const TQBJsonValue &e : fields->Items) {
                if (!e.IsObject())
                    continue;
                TQBField f;
                if (!Field(e, f))
                    return false;
                // The field is added only after it was read completely, and moved so that its
                // texts and branches are not copied.
                n.Fields.push_back(std::move(f));
            }
        }
        return true;
    }

    bool Relation(const TQBJsonValue &o, TQBRelation &r)
    {
        // Missing link members read 0, not the record's -1, as older files expect.
        r.FromTable = r.FromField = r.ToTable = r.ToField = 0;
        return Int(o, u"id", r.Id) && Int(o, u"ft", r.FromTable) && Int(o, u"ff", r.FromField)
               && Int(o, u"tt", r.ToTable) && Int(o, u"tf", r.ToField) && Int(o, u"jt", r.JoinType)
               && Int(o, u"sot", r.SetOperation);
    }

    bool Cte(const TQBJsonValue &o, TQBCte &c)
    {
        return Int(o, u"id", c.Id) && Text(o, u"name", c.Name) && Text(o, u"body", c.Body)
               && Bool(o, u"rec", c.Recursive) && Bool(o, u"mat", c.Materialized);
    }

    bool Where(const TQBJsonValue &o, TWhereNode &w)
    {
        return Int(o, u"id", w.Id) && Int(o, u"pid", w.ParentId) && Bool(o, u"grp", w.IsGroup)
               && Bool(o, u"en", w.Enabled) && Int(o, u"lg", w.Logic) && Int(o, u"tid", w.TableId)
               && Text(o, u"fn", w.Field) && Int(o, u"op", w.Operator) && Int(o, u"vt", w.ValueType)
               && Text(o, u"v1", w.Value1) && Text(o, u"v2", w.Value2);
    }

    // One loop for the four record lists: `read` is a pointer to the member function that fills
    // one record, such as &TReader::Node. Stored order is kept, and a missing list counts as an
    // empty one.
    template <typename T, typename F>
    bool List(const TQBJsonValue &root, const char16_t *key, std::vector<std::unique_ptr<T>> &dst, F read)
    {
        const TQBJsonValue *arr = Array(root, key);
        if (!arr)
            return true;
        dst.reserve(arr->Items.size());
        for (const TQBJsonValue &e : arr->Items) {
            if (!e.IsObject())
                continue;
            // The record joins the list only once it is complete. On failure the unique_ptr frees
            // it, while the records read before it stay in dst.
            auto rec = std::make_unique<T>();
            if (!(this->*read)(e, *rec))
                return false;
            dst.push_back(std::move(rec));
        }
        return true;
    }
};

} // namespace

// Needs a newly made `out`, because the lists are appended to and missing keys keep the values
// already there. `error` may be null, so it is tested before each write.
bool ReadDesignerState(const QString &text, TQBParsedState &out, QString *error)
{
    TQBJsonValue root;
    QString parseError;
    if (!ParseJson(text, root, &parseError)) {
        if (error)
            *error = parseError;
        return false;
    }
    if (!root.IsObject()) {
        if (error)
            *error = QStringLiteral("the text is not a JSON object");
        return false;
    }

    TReader r;
    // These references write straight into `out`, which is why a failed read can leave it partly
    // filled.
    TQBSelectOptions &o = out.Options;
    TQBStateView &v = out.View;
    int nextId = 1;
    // Evaluated left to right up to the first failure: the plain members come first, so a wrong
    // type among them is reported before any table is read.
    bool ok = r.Int(root, u"panX", v.PanX) && r.Int(root, u"panY", v.PanY) && r.Double(root, u"zoom", v.Zoom)
              && r.Int(root, u"nextID", nextId) && r.Bool(root, u"distinct", o.distinct)
              && r.Bool(root, u"useTop", o.useTop) && r.Int(root, u"topCount", o.topCount)
              && r.Text(root, u"having", o.having) && r.Bool(root, u"genWhere", v.GenWhere)
              && r.Bool(root, u"genOrderBy", v.GenOrderBy) && r.Int(root, u"gbMode", o.gbMode)
              && r.Int(root, u"lockHint", o.lockHint) && r.Text(root, u"lockExtra", o.lockExtra)
              && r.Text(root, u"tableHint", o.tableHint) && r.Bool(root, u"useOffset", o.useOffset)
              && r.Int(root, u"offsetRows", o.offsetRows) && r.Bool(root, u"useRet", o.useRet)
              && r.Text(root, u"retCols", o.retCols)
              && r.List(root, u"tables", out.Nodes, &TReader::Node)
              && r.List(root, u"rels", out.Relations, &TReader::Relation)
              && r.List(root, u"ctes", out.Ctes, &TReader::Cte)
              && r.List(root, u"where", out.WhereNodes, &TReader::Where);
    if (!ok) {
        if (error)
            *error = r.Error;
        return false;
    }

    // A counter below a stored id would hand that id out again and make two records one.
    int maxId = 0;
    // All four kinds of record draw their ids from the one counter, so the highest id has to be
    // sought across all the lists.
    for (const auto &n : out.Nodes)
        maxId = std::max(maxId, n->Id);
    for (const auto &x : out.Relations)
        maxId = std::max(maxId, x->Id);
    for (const auto &x : out.Ctes)
        maxId = std::max(maxId, x->Id);
    for (const auto &x : out.WhereNodes)
        maxId = std::max(maxId, x->Id);
    // With a stored counter of 5 and a highest id of 9 the result is 10; a stored 20 stays 20. If
    // an id is already the largest int, adding one would overflow, so the stored counter is kept.
    out.NextId = maxId < std::numeric_limits<int>::max() ? std::max(nextId, maxId + 1) : nextId;
    return true;
}

} // namespace qv
