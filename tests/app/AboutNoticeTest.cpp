// The About box shows the legal notice of the language selected when it opens.
#include "TestSupport.h"
#include "app/AboutBox.h"
#include "i18n/InfoNotesMultiLingua.h"
#include "i18n/LanguageManager.h"

#include <QFile>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Compares what the About dialog's memo shows with the notice texts held as resources, one text
// per language code. ResourceLines supplies the expected lines, and the dialog picks its text when
// it is shown, so each test sets the current language first and calls show() afterwards. The
// language is state shared by the whole process; TRestoreLanguage puts it back to Italian when a
// test ends.
QStringList ResourceLines(const QString &code)
{
    QFile f(QStringLiteral(":/app/notice/notice_") + code + QStringLiteral(".txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    // Without this, "a\nb\n" would split into three entries, the last one empty.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

struct TRestoreLanguage {
    // A destructor runs even when an ASSERT leaves the test early.
    ~TRestoreLanguage() { TLanguageManager::Instance()->SetLanguage(QStringLiteral("it")); }
};

} // namespace

TEST(AboutNotice, EachLanguageShowsItsOwnNotice)
{
    TRestoreLanguage restore;
    const QStringList codes{"it", "en", "de", "fr", "es", "pt", "ru", "ja", "zh"};
    QStringList italian;
    qsizetype lineCount = -1;
    QStringList seen;
    for (const QString &code : codes) {
        SCOPED_TRACE(code.toStdString());
        TLanguageManager::Instance()->SetLanguage(code);
        ASSERT_EQ(TLanguageManager::Instance()->CurrentLanguage, code);
        const QStringList expected = ResourceLines(code);
        ASSERT_GT(expected.size(), 100);
        // The first language sets the count that all the others must match; -1 means not set yet.
        if (lineCount < 0)
            lineCount = expected.size();
        EXPECT_EQ(expected.size(), lineCount);
        EXPECT_TRUE(expected.join(QString()).contains(QStringLiteral("Velmora")));

        TdlgInfo dlg;
        // Read before show(), which replaces these design-time lines with the notice of the
        // current language.
        if (code == QStringLiteral("it"))
            italian = dlg.Memo1->toPlainText().split(QLatin1Char('\n'));
        dlg.show();
        const QString shown = dlg.Memo1->toPlainText();
        EXPECT_EQ(shown.split(QLatin1Char('\n')), expected);
        EXPECT_FALSE(seen.contains(shown)); // a real translation, not a copy
        seen << shown;
        dlg.close();
        EXPECT_FALSE(dlg.isVisible());
    }
    // The memo's design-time lines are the Italian notice.
    EXPECT_EQ(italian, ResourceLines(QStringLiteral("it")));
}

TEST(AboutNotice, UnknownLanguageKeepsDesignLinesAndEmptyListClears)
{
    TRestoreLanguage restore;
    TdlgInfo dlg;
    const QString design = dlg.Memo1->toPlainText();
    TLanguageManager::Instance()->CurrentLanguage = QStringLiteral("EN"); // case matters
    dlg.show();
    EXPECT_EQ(dlg.Memo1->toPlainText(), design);
    dlg.close();

    TdlgInfo other;
    // The cast picks the pointer overload. A null list counts as an empty notice, so show() clears
    // the memo, whereas a language without a notice leaves the design lines standing.
    other.NoteInfo1->SetFrText(static_cast<const QStringList *>(nullptr));
    TLanguageManager::Instance()->CurrentLanguage = QStringLiteral("fr");
    other.show();
    EXPECT_TRUE(other.Memo1->toPlainText().isEmpty());
    other.close();
}
