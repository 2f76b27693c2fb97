// Every window of the program opened offscreen in each of the nine languages: no label,
// button, check box or header narrower than its text, no text of another language, and
// every character the program draws held by the fonts it ships.
#include "TestSupport.h"
#include "UiCheck.h"

#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "platform/UiFont.h"
#include "querybuilder/canvas/QBCanvas.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QRawFont>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

#include <set>

using namespace qv;

namespace {

const char *const Languages[] = {"it", "en", "de", "fr", "es", "pt", "ru", "zh", "ja"};

// Lets the window lay itself out, checks it and keeps its picture.
QStringList Inspect(QWidget *w, const QString &name, const QString &language)
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    QStringList problems = uitest::CheckWindow(w, language);
    uitest::SaveShot(w, name, language);
    // A dialog the user can shrink is checked again at the smallest size its layout allows.
    if (qobject_cast<QDialog *>(w) && w->minimumSize() != w->maximumSize()) {
        const QSize shown = w->size();
        w->resize(w->minimumSize().expandedTo(w->minimumSizeHint()));
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        for (const QString &p : uitest::CheckWindow(w, language))
            problems << QStringLiteral("at its smallest size: ") + p;
        w->resize(shown);
    }
    return problems;
}

// Checks the modal dialog a window opens by itself, then closes it.
class TModalWatch {
public:
    TModalWatch(const QString &name, const QString &language, QStringList &problems)
    {
        QObject::connect(&FTimer, &QTimer::timeout, [this, name, language, &problems] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && !FSeen.count(modal)) {
                FSeen.insert(modal);
                problems << Inspect(modal, name, language);
                if (auto *d = qobject_cast<QDialog *>(modal))
                    d->reject();
                else
                    modal->close();
            } else if (FClock.elapsed() > 10000) {
                // A window that never turned modal is closed, so the run cannot hang on it.
                for (QWidget *top : QApplication::topLevelWidgets())
                    if (auto *d = qobject_cast<QDialog *>(top); d && d->isVisible())
                        d->reject();
            }
        });
        FClock.start();
        FTimer.start(20);
    }

private:
    QTimer FTimer;
    QElapsedTimer FClock;
    std::set<QWidget *> FSeen;
};

struct UiWindows : ::testing::Test {
    void SetUp() override
    {
        ApplyUiFont(*qApp);
        SetDialogHook([](const TDialogRequest &) { return TDialogAnswer{QMessageBox::Cancel, {}}; });
        TQBCanvas::Confirm() = [](const QString &, const QString &) { return false; };
    }
    void TearDown() override
    {
        SetDialogHook(nullptr);
        TQBCanvas::Confirm() = nullptr;
        TLanguageManager::Instance()->SetLanguage(QStringLiteral("en"));
    }
};

} // namespace

TEST_F(UiWindows, EveryWindowHoldsItsTextsInEveryLanguage)
{
    QStringList all;
    for (const char *code : Languages) {
        const QString language = QLatin1String(code);
        TLanguageManager::Instance()->SetLanguage(language);
        for (const uitest::TUiWindow &entry : uitest::Windows()) {
            QStringList problems;
            std::unique_ptr<QWidget> w;
            {
                TModalWatch watch(QLatin1String(entry.Name), language, problems);
                w = entry.Open();
                if (w) {
                    if (qobject_cast<QMainWindow *>(w.get()))
                        w->resize(1280, 800);
                    w->show();
                    problems << Inspect(w.get(), QLatin1String(entry.Name), language);
                }
            }
            for (const QString &p : problems)
                all << QStringLiteral("[%1 %2] %3").arg(language, QLatin1String(entry.Name), p);
        }
    }
    all.removeDuplicates();
    EXPECT_TRUE(all.isEmpty()) << all.size() << " problems:\n" << all.join(QLatin1Char('\n')).toStdString();
}

// The characters the sources draw (texts, \u escapes, QChar values, the language tables) are
// all held by the embedded faces. Their character maps are read from the face files themselves:
// a font lookup would also answer for the machine's fallback fonts.
TEST(UiFonts, EmbeddedFacesHoldEveryCharacterTheProgramDraws)
{
    ASSERT_TRUE(LoadUiFonts());
    const QStringList families = UiFontFamilies() + MonoFontFamilies();
    std::vector<QRawFont> faces;
    for (const QString &path : UiFontFiles()) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        QRawFont face(file.readAll(), 12);
        ASSERT_TRUE(face.isValid()) << path.toStdString();
        // A face whose family the program never asks for draws nothing.
        EXPECT_TRUE(families.contains(face.familyName())) << path.toStdString() << ": " << face.familyName().toStdString();
        faces.push_back(face);
    }

    std::set<char32_t> used;
    const QString src = QDir(qvtest::DataDir(QStringLiteral("ui"))).absoluteFilePath(QStringLiteral("../../../src"));
    QDirIterator it(QDir::cleanPath(src), {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.txt")},
                    QDir::Files, QDirIterator::Subdirectories);
    const QRegularExpression escape(QStringLiteral(R"(\\u([0-9a-fA-F]{4})|\\U([0-9a-fA-F]{8})|QChar\(0x([0-9a-fA-F]+)\))"));
    int files = 0;
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ++files;
        const QString text = QString::fromUtf8(f.readAll());
        for (char32_t c : text.toUcs4())
            if (c > 0x7E)
                used.insert(c);
        for (auto m = escape.globalMatch(text); m.hasNext();) {
            const auto match = m.next();
            const char32_t c = char32_t(match.captured(match.lastCapturedIndex()).toUInt(nullptr, 16));
            // Control characters (separators, escapes) are data, never drawn.
            if (c >= 0x20 && !(c >= 0x7F && c < 0xA0))
                used.insert(c);
        }
    }
    ASSERT_GT(files, 100);
    // Invisible marks and the replacement character are never drawn as glyphs of their own.
    for (char32_t c : {0x200Bu, 0x2029u, 0xFE0Fu, 0xFEFFu, 0xFFFDu, 0xA0u, 0xADu})
        used.erase(c);
    QStringList missing;
    for (char32_t c : used) {
        const bool held = std::any_of(faces.begin(), faces.end(), [c](const QRawFont &face) { return face.supportsCharacter(c); });
        if (!held)
            missing << QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    }
    EXPECT_TRUE(missing.isEmpty()) << "not in the embedded fonts (run src/platform/resources/fonts/make-fonts.py): "
                                   << missing.join(QLatin1Char(' ')).toStdString();
}
