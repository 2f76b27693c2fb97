// The demo web module: a request/response dispatcher with two endpoints,
// "/" (a fixed HTML page) and "/mes" (canned JSON chosen by keywords).
// Nothing in the program hosts it; a server would hand it its requests.
#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace qv {

struct TWebRequest {
    QString Method = QStringLiteral("GET");
    QString PathInfo = QStringLiteral("/");
    QString Query;       // the URL's query text, without "?"
    QByteArray Body;
    QString ContentType; // names the body's charset; UTF-8 when it names none

    // Fields of the query text or of the body, URL-decoded; first of a name (case ignored), empty when missing.
    QString QueryField(const QString &name) const;
    QString ContentField(const QString &name) const;
    QString BodyText() const;
};

struct TWebResponse {
    int StatusCode = 200;
    QString ContentType;
    QString Content;
    std::vector<std::pair<QString, QString>> Headers;

    void AddHeader(const QString &name, const QString &value) { Headers.push_back({name, value}); }
    // Replaces the first header of that name in place, or appends one.
    void SetCustomHeader(const QString &name, const QString &value);
    QString Header(const QString &name) const;
};

class TWebModule3 {
public:
    using THandler = void (TWebModule3::*)(TWebRequest &, TWebResponse &, bool &);
    struct TActionItem {
        QString Name;
        QString PathInfo;
        bool Default;
        bool Enabled;
        THandler Handler;
    };

    TWebModule3();
    const std::vector<TActionItem> &Actions() const { return FActions; }

    // The framework's dispatch: before-dispatch, then the item whose path
    // matches (case ignored), else the default item.
    void Dispatch(TWebRequest &request, TWebResponse &response);

    void WebModuleBeforeDispatch(TWebRequest &request, TWebResponse &response, bool &handled);
    void WebModule3DefaultHandlerAction(TWebRequest &request, TWebResponse &response, bool &handled);
    void WebModule3mesAction(TWebRequest &request, TWebResponse &response, bool &handled);

private:
    std::vector<TActionItem> FActions;
};

// A number in the shortest general form with at most 15 significant digits.
QString WebJsonNumber(double v);

} // namespace qv
