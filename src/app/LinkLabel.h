// A label that behaves like a hyperlink: blue, underlined, hand cursor; a
// click opens its link with the scheme chosen by LinkTyp in front.
#pragma once

#include "platform/Colors.h"

#include <QLabel>
#include <functional>

namespace qv {

enum class TURLType { lnFile = 0, lnFtp, lnGopher, lnHttp, lnHttps, lnMailto, lnNews, lnTelnet, lnWais };

// The scheme prefix of a link type; empty for a value outside the table.
QString URLTypePrefix(TURLType t);

class TWbLabel : public QLabel {
    Q_OBJECT
public:
    explicit TWbLabel(QWidget *parent = nullptr);

    QString Link;
    TURLType LinkTyp = TURLType::lnHttp;
    TColor ActiveFontColor = 0x808080;
    TColor NormalFontColor = 0xFF0000;

    void SetLinkTyp(TURLType value) { LinkTyp = value; }
    void SetHover(bool value);
    bool Hover() const { return FHover; }
    void SetFontColor(TColor c);
    void SetUnderline(bool on);
    // The address a click opens; fills an empty Link with the default site first.
    QString LinkAddress();
    void OpenLink();

    // The opener; the desktop's by default, replaceable by tests.
    std::function<void(const QString &)> Opener;
    static const QString DefaultSiteAddress;

protected:
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    bool FHover = false;
};

} // namespace qv
