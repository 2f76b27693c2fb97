/*
 * Answers web requests from fixed sample data. Dispatch first lets WebModuleBeforeDispatch add the
 * common headers and finish OPTIONS requests, then picks a handler from FActions by path, with the
 * default action as the last resort. The "/mes" handler finds a message in the query or body and
 * chooses its JSON reply by the words in it. TJsonText writes that reply piece by piece, and the
 * field helpers decode the form-style text.
 */
#include "app/DemoWebModule.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace qv {

namespace {

// Builds compact JSON text with members in the order they are added.
class TJsonText {
public:
    // The separator comes before the push, because the bracket is itself an element of the
    // enclosing level. The new level starts with no member written.
    TJsonText &Begin(QChar c)
    {
        Sep();
        FOut += c;
        FFirst.push_back(true);
        return *this;
    }
    // Needs an open Begin, since it pops that level. The caller passes the matching bracket; it is
    // not checked.
    TJsonText &End(QChar c)
    {
        FOut += c;
        FFirst.pop_back();
        return *this;
    }
    // The flag tells the next Sep that a value follows its key, so no comma goes between them.
    TJsonText &Key(const QString &k)
    {
        Sep();
        FOut += Quote(k) + QLatin1Char(':');
        FAfterKey = true;
        return *this;
    }
    TJsonText &Str(const QString &s) { return Raw(Quote(s)); }
    TJsonText &Int(qint64 v) { return Raw(QString::number(v)); }
    TJsonText &Num(double v) { return Raw(WebJsonNumber(v)); }
    TJsonText &Bool(bool v) { return Raw(v ? QStringLiteral("true") : QStringLiteral("false")); }
    QString Text() const { return FOut; }

private:
    TJsonText &Raw(const QString &t)
    {
        Sep();
        FOut += t;
        return *this;
    }
    // Writes a comma where one is due. For {"a":1,"b":2}, Begin pushes true, the key a turns it to
    // false without a comma, the value 1 uses up FAfterKey, and the key b finds false and writes
    // the comma.
    void Sep()
    {
        if (FAfterKey) {
            FAfterKey = false;
            return;
        }
        // Outside any bracket there is nothing to separate.
        if (FFirst.empty())
            return;
        if (!FFirst.back())
            FOut += QLatin1Char(',');
        FFirst.back() = false;
    }
    static QString Quote(const QString &s)
    {
        // QJsonDocument escapes exactly as JSON needs; strip the array around it.
        const QByteArray a = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
        // The text x becomes ["x"], five bytes; taking three from position 1 leaves "x" with its
        // quotes.
        return QString::fromUtf8(a.mid(1, a.size() - 2));
    }
    QString FOut;
    // One entry per open bracket, the innermost last; true until that level has its first member.
    std::vector<bool> FFirst;
    bool FAfterKey = false;
};

struct TCost {
    const char *Description;
    double Amount;
};
// The table served both for "costi" and as the invoices section of "riepilogo". The names are read
// as UTF-8.
const TCost KCosts[10] = {
    {"Consulenza IT", 1250.5},     {"Manutenzione server", 890}, {"Licenze software", 2350.75},
    {"Hosting cloud", 1200},       {"Supporto helpdesk", 456.25}, {"Backup dati", 1273.8},
    {"Sviluppo web", 3400},        {"Formazione utenti", 750.5}, {"Hardware stampanti", 1890},
    {"Telefono VoIP", 234.75},
};

struct TEmployee {
    const char *Name;
    const char *Role;
    int Age;
    double Salary;
};
const TEmployee KEmployees[5] = {
    {"Marco Bianchi", "Dev Backend", 32, 3200}, {"Giulia Rossi", "Dev Frontend", 28, 2900},
    {"Luca Ferri", "DevOps", 35, 3500},         {"Sara Conti", "UI Designer", 26, 2600},
    {"Paolo Greco", "PM", 40, 4100},
};

// Adds members to the object the caller has open, so the same four figures can stand at the top
// level or inside a section's "data".
void FirstStats(TJsonText &j)
{
    j.Key(QStringLiteral("totalUsers")).Int(1250);
    j.Key(QStringLiteral("activeSessions")).Int(89);
    j.Key(QStringLiteral("cpuUsage")).Num(23.5);
    j.Key(QStringLiteral("memoryUsed")).Num(1.2);
}

// Writes an array as the value of the key just added. The member names are parameters because the
// two replies differ in capitals: "descrizione" in one, "Descrizione" in the other.
void CostRows(TJsonText &j, const QString &descKey, const QString &amountKey)
{
    j.Begin(QLatin1Char('['));
    for (const TCost &c : KCosts) {
        j.Begin(QLatin1Char('{'));
        j.Key(descKey).Str(QString::fromUtf8(c.Description));
        j.Key(amountKey).Num(c.Amount);
        j.End(QLatin1Char('}'));
    }
    j.End(QLatin1Char(']'));
}

// Returns the first field of that name, ignoring case. "a=1&message=ciao+mondo" asked for
// "message" gives "ciao mondo". A missing field, one without "=" and an empty one all give an
// empty string.
QString FieldOf(const QString &text, const QString &name)
{
    for (const QString &pair : text.split(QLatin1Char('&'))) {
        // Splits at the first "=", so a value may contain more of them: "x=a=b" gives "a=b".
        const int eq = int(pair.indexOf(QLatin1Char('=')));
        const QString key = eq >= 0 ? pair.left(eq) : pair;
        auto decode = [](QString s) {
            // Plus signs become spaces before percent decoding; the other way round, an encoded
            // plus, %2B, would turn into a space too.
            s.replace(QLatin1Char('+'), QLatin1Char(' '));
            return QUrl::fromPercentEncoding(s.toUtf8());
        };
        if (decode(key).compare(name, Qt::CaseInsensitive) == 0)
            return eq >= 0 ? decode(pair.mid(eq + 1)) : QString();
    }
    return {};
}

} // namespace

// Fifteen significant digits without trailing zeros, and a point as decimal sign in every locale:
// 1200 gives "1200" and 0.02 gives "0.02".
QString WebJsonNumber(double v)
{
    return QString::number(v, 'g', 15);
}

// Decodes the body by the charset named in the content type, quoted or not. Without one, or with a
// name the decoder does not know, the body is read as UTF-8.
QString TWebRequest::BodyText() const
{
    static const QRegularExpression re(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(ContentType);
    if (m.hasMatch()) {
        QStringDecoder dec(m.captured(1).toLatin1().constData());
        if (dec.isValid())
            return dec.decode(Body);
    }
    return QString::fromUtf8(Body);
}

QString TWebRequest::QueryField(const QString &name) const
{
    return FieldOf(Query, name);
}

// Reads the body as form fields whatever its content type says.
QString TWebRequest::ContentField(const QString &name) const
{
    return FieldOf(BodyText(), name);
}

// Overwrites the first header of that name, ignoring case as HTTP does, and adds one if there is
// none.
void TWebResponse::SetCustomHeader(const QString &name, const QString &value)
{
    for (auto &h : Headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
            h.second = value;
            return;
        }
    AddHeader(name, value);
}

// An absent header and one with an empty value look the same to the caller.
QString TWebResponse::Header(const QString &name) const
{
    for (const auto &h : Headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

// Dispatch walks this table in order, so of two entries with the same path the earlier is tried
// first.
TWebModule3::TWebModule3()
{
    FActions = {
        {QStringLiteral("DefaultHandler"), QStringLiteral("/"), true, true, &TWebModule3::WebModule3DefaultHandlerAction},
        {QStringLiteral("mes"), QStringLiteral("/mes"), false, true, &TWebModule3::WebModule3mesAction},
    };
}

void TWebModule3::Dispatch(TWebRequest &request, TWebResponse &response)
{
    bool handled = false;
    WebModuleBeforeDispatch(request, response, handled);
    if (handled)
        return;
    // An empty path counts as "/". The whole path must match apart from case: "/MES" finds "/mes",
    // but "/mes/" does not.
    auto norm = [](const QString &p) { return p.isEmpty() ? QStringLiteral("/") : p; };
    const QString path = norm(request.PathInfo);
    for (const TActionItem &a : FActions) {
        if (a.Enabled && norm(a.PathInfo).compare(path, Qt::CaseInsensitive) == 0) {
            // Preset to true, so a handler that ignores the flag ends the search; one that sets it
            // to false passes the request on to the next match.
            handled = true;
            (this->*a.Handler)(request, response, handled);
            if (handled)
                return;
        }
    }
    // Reached when no path matched or the matching handlers declined. Without a default action the
    // response keeps just the common headers.
    for (const TActionItem &a : FActions) {
        if (a.Default) {
            handled = true;
            (this->*a.Handler)(request, response, handled);
            return;
        }
    }
}

// Runs before each action, so every reply carries these headers, the one to OPTIONS included.
void TWebModule3::WebModuleBeforeDispatch(TWebRequest &request, TWebResponse &response, bool &handled)
{
    response.AddHeader(QStringLiteral("Access-Control-Allow-Origin"), QStringLiteral("*"));
    response.AddHeader(QStringLiteral("Access-Control-Allow-Methods"), QStringLiteral("GET, POST, OPTIONS"));
    response.AddHeader(QStringLiteral("Access-Control-Allow-Headers"),
                       QStringLiteral("Origin, X-Requested-With, Content-Type, Accept, Authorization, X-Session-Token"));
    response.AddHeader(QStringLiteral("Cache-Control"), QStringLiteral("no-cache, no-store, must-revalidate"));
    response.AddHeader(QStringLiteral("Pragma"), QStringLiteral("no-cache"));
    response.AddHeader(QStringLiteral("Expires"), QStringLiteral("0"));
    // Browsers send OPTIONS to ask for permission before some cross-origin requests. The headers
    // are the whole answer: status 204, no content, and no action runs.
    if (request.Method == QLatin1String("OPTIONS")) {
        response.StatusCode = 204;
        handled = true;
    }
}

// Leaves the flag as Dispatch set it, so the request counts as handled.
void TWebModule3::WebModule3DefaultHandlerAction(TWebRequest &, TWebResponse &response, bool &)
{
    response.Content = QStringLiteral(
        "<html><head><title>Web Server Application</title></head><body>Web Server Application</body></html>");
}

// Looks for the message in the query, then in a JSON body, then in a form body, and stops at the
// first that is not empty.
void TWebModule3::WebModule3mesAction(TWebRequest &request, TWebResponse &response, bool &handled)
{
    QString message = request.QueryField(QStringLiteral("message"));
    const QString body = request.BodyText();
    if (message.isEmpty() && !body.isEmpty()) {
        const QJsonDocument doc = QJsonDocument::fromJson(body.toUtf8());
        // Text that is not valid JSON gives a null document, which is no object, so the form
        // reading below gets its turn.
        if (doc.isObject() && doc.object().contains(QStringLiteral("message"))) {
            // Numbers and booleans are turned into text, 12.5 into "12.5". Null, an array or an
            // object leaves the message empty.
            const QJsonValue v = doc.object().value(QStringLiteral("message"));
            if (v.isString())
                message = v.toString();
            else if (v.isDouble())
                message = WebJsonNumber(v.toDouble());
            else if (v.isBool())
                message = v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        }
    }
    if (message.isEmpty())
        message = request.ContentField(QStringLiteral("message"));

    TJsonText j;
    j.Begin(QLatin1Char('{'));
    // The words are matched anywhere in the message, with case, and the first hit wins: "costi e
    // risorse" gets the statistics, not the costs.
    if (message.contains(QLatin1String("risorse"))) {
        FirstStats(j);
        j.Key(QStringLiteral("requestsPerMin")).Int(456);
        j.Key(QStringLiteral("uptimeHours")).Num(127.3);
        j.Key(QStringLiteral("errorRate")).Num(0.02);
    } else if (message.contains(QLatin1String("costi"))) {
        j.Key(QStringLiteral("table"));
        CostRows(j, QStringLiteral("descrizione"), QStringLiteral("importo"));
    } else if (message.contains(QLatin1String("riepilogo"))) {
        // An array of three sections, each with type, title and data. Data is an object for the
        // statistics and an array of rows for the two tables.
        j.Key(QStringLiteral("sections")).Begin(QLatin1Char('['));
        j.Begin(QLatin1Char('{'));
        j.Key(QStringLiteral("type")).Str(QStringLiteral("stats"));
        j.Key(QStringLiteral("title")).Str(QStringLiteral("Statistiche sistema"));
        j.Key(QStringLiteral("data")).Begin(QLatin1Char('{'));
        FirstStats(j);
        j.End(QLatin1Char('}'));
        j.End(QLatin1Char('}'));
        j.Begin(QLatin1Char('{'));
        j.Key(QStringLiteral("type")).Str(QStringLiteral("table"));
        j.Key(QStringLiteral("title")).Str(QStringLiteral("Fatture"));
        j.Key(QStringLiteral("data"));
        CostRows(j, QStringLiteral("Descrizione"), QStringLiteral("Importo"));
        j.End(QLatin1Char('}'));
        j.Begin(QLatin1Char('{'));
        j.Key(QStringLiteral("type")).Str(QStringLiteral("table"));
        j.Key(QStringLiteral("title")).Str(QStringLiteral("Dipendenti"));
        j.Key(QStringLiteral("data")).Begin(QLatin1Char('['));
        for (const TEmployee &e : KEmployees) {
            j.Begin(QLatin1Char('{'));
            j.Key(QStringLiteral("Nome")).Str(QString::fromUtf8(e.Name));
            j.Key(QStringLiteral("Ruolo")).Str(QString::fromUtf8(e.Role));
            j.Key(QStringLiteral("Eta")).Int(e.Age);
            j.Key(QStringLiteral("Stipendio")).Num(e.Salary);
            j.End(QLatin1Char('}'));
        }
        j.End(QLatin1Char(']'));
        j.End(QLatin1Char('}'));
        j.End(QLatin1Char(']'));
    } else {
        // Any other message, an empty one included, is answered with {"reply":true}.
        j.Key(QStringLiteral("reply")).Bool(true);
    }
    j.End(QLatin1Char('}'));

    response.ContentType = QStringLiteral("application/json; charset=utf-8");
    response.Content = j.Text();
    // Replaces the longer Cache-Control value set before dispatch instead of adding a second
    // header of that name.
    response.SetCustomHeader(QStringLiteral("Cache-Control"), QStringLiteral("no-cache"));
    handled = true;
}

} // namespace qv
