// The multilingual note component: one multi-line text per interface language,
// stored with the form that owns it; the owner picks the list of the current language.
#pragma once

#include <QObject>
#include <QStringList>

namespace qv {

// Nine string lists, one per language code. Each list object lives as long as
// the component, so a reference taken from a property stays valid after writes.
class TNoteInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList ItText READ ItText WRITE SetItText)
    Q_PROPERTY(QStringList EnText READ EnText WRITE SetEnText)
    Q_PROPERTY(QStringList DeText READ DeText WRITE SetDeText)
    Q_PROPERTY(QStringList FrText READ FrText WRITE SetFrText)
    Q_PROPERTY(QStringList EsText READ EsText WRITE SetEsText)
    Q_PROPERTY(QStringList PtText READ PtText WRITE SetPtText)
    Q_PROPERTY(QStringList RuText READ RuText WRITE SetRuText)
    Q_PROPERTY(QStringList JaText READ JaText WRITE SetJaText)
    Q_PROPERTY(QStringList ZhText READ ZhText WRITE SetZhText)

public:
    explicit TNoteInfo(QObject *owner = nullptr);
    ~TNoteInfo() override;

    QStringList &ItText() { return FItText; }
    QStringList &EnText() { return FEnText; }
    QStringList &DeText() { return FDeText; }
    QStringList &FrText() { return FFrText; }
    QStringList &EsText() { return FEsText; }
    QStringList &PtText() { return FPtText; }
    QStringList &RuText() { return FRuText; }
    QStringList &JaText() { return FJaText; }
    QStringList &ZhText() { return FZhText; }

    // The own list becomes a copy of the given lines; null clears it.
    void SetItText(const QStringList *lines) { Assign(FItText, lines); }
    void SetEnText(const QStringList *lines) { Assign(FEnText, lines); }
    void SetDeText(const QStringList *lines) { Assign(FDeText, lines); }
    void SetFrText(const QStringList *lines) { Assign(FFrText, lines); }
    void SetEsText(const QStringList *lines) { Assign(FEsText, lines); }
    void SetPtText(const QStringList *lines) { Assign(FPtText, lines); }
    void SetRuText(const QStringList *lines) { Assign(FRuText, lines); }
    void SetJaText(const QStringList *lines) { Assign(FJaText, lines); }
    void SetZhText(const QStringList *lines) { Assign(FZhText, lines); }

    // Value forms used by property streaming.
    void SetItText(const QStringList &lines) { Assign(FItText, &lines); }
    void SetEnText(const QStringList &lines) { Assign(FEnText, &lines); }
    void SetDeText(const QStringList &lines) { Assign(FDeText, &lines); }
    void SetFrText(const QStringList &lines) { Assign(FFrText, &lines); }
    void SetEsText(const QStringList &lines) { Assign(FEsText, &lines); }
    void SetPtText(const QStringList &lines) { Assign(FPtText, &lines); }
    void SetRuText(const QStringList &lines) { Assign(FRuText, &lines); }
    void SetJaText(const QStringList &lines) { Assign(FJaText, &lines); }
    void SetZhText(const QStringList &lines) { Assign(FZhText, &lines); }

private:
    static void Assign(QStringList &own, const QStringList *lines);

    QStringList FItText;
    QStringList FEnText;
    QStringList FDeText;
    QStringList FFrText;
    QStringList FEsText;
    QStringList FPtText;
    QStringList FRuText;
    QStringList FJaText;
    QStringList FZhText;
};

} // namespace qv
