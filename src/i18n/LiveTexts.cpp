#include "i18n/LiveTexts.h"

#include "i18n/LanguageManager.h"

#include <QMetaObject>
#include <QObject>
#include <QVariant>

#include <set>
#include <vector>

namespace qv {

namespace {

// The live texts of one owner, a child of it: they go with it.
class TLiveTextHolder : public QObject {
public:
    explicit TLiveTextHolder(QObject *owner) : QObject(owner) { Holders().insert(this); }
    ~TLiveTextHolder() override { Holders().erase(this); }

    static std::set<TLiveTextHolder *> &Holders()
    {
        static std::set<TLiveTextHolder *> holders;
        return holders;
    }
    static TLiveTextHolder *Of(QObject *owner)
    {
        for (QObject *child : owner->children())
            if (auto *h = dynamic_cast<TLiveTextHolder *>(child))
                return h;
        return new TLiveTextHolder(owner);
    }

    // One entry per kind of text keeps its last key; other entries run in order.
    std::vector<std::pair<int, std::function<void()>>> Entries;

    void Set(int kind, std::function<void()> apply)
    {
        if (kind >= 0)
            for (auto &e : Entries)
                if (e.first == kind) {
                    e.second = std::move(apply);
                    return;
                }
        Entries.emplace_back(kind, std::move(apply));
    }
};

// The widget's property for the kind of text, read through its meta-object so that this
// layer needs no widget classes.
const char *PropertyOf(const QObject *w, TLiveText kind)
{
    switch (kind) {
    case TLiveText::ToolTip: return "toolTip";
    case TLiveText::Placeholder: return "placeholderText";
    case TLiveText::Title: return "windowTitle";
    case TLiveText::Text: break;
    }
    const QMetaObject *m = w->metaObject();
    if (m->indexOfProperty("text") >= 0)
        return "text";
    if (m->indexOfProperty("title") >= 0)
        return "title";
    return "windowTitle";
}

} // namespace

void SetLiveText(QObject *widget, const QString &key, TLiveText kind)
{
    if (!widget)
        return;
    const char *property = PropertyOf(widget, kind);
    auto apply = [widget, key, property] { widget->setProperty(property, Tr(key)); };
    apply();
    TLiveTextHolder::Of(widget)->Set(int(kind), apply);
}

void OnLanguageSwitch(QObject *owner, std::function<void()> apply)
{
    if (owner && apply)
        TLiveTextHolder::Of(owner)->Set(-1, std::move(apply));
}

void RetranslateLiveTexts()
{
    // An entry may build or close widgets: run over a copy, skipping holders gone meanwhile.
    const std::set<TLiveTextHolder *> holders = TLiveTextHolder::Holders();
    for (TLiveTextHolder *h : holders) {
        if (!TLiveTextHolder::Holders().count(h))
            continue;
        const auto entries = h->Entries;
        for (const auto &e : entries)
            if (TLiveTextHolder::Holders().count(h))
                e.second();
    }
}

} // namespace qv
