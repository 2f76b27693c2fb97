// The German interface shows no Italian where the editor, the chart, the canvas and
// the designer's run once wrote fixed Italian texts: Run without a connection, an
// empty chart, the field search, a cancelled read or script.
#include "WorkAreaFixture.h"

#include "editor/charts/ChartModel.h"
#include "editor/exec/SQLExecScript.h"

namespace {

// Words of those texts that no German one holds.
const char *const ItalianWords[] = {"Nessun", "Connessione", "connessione", "cerca", "campo", "annullat", "eseguit",
                                    "dialetto", "Apri", "propagata"};

void ExpectNoItalian(const QString &text)
{
    for (const char *w : ItalianWords)
        EXPECT_FALSE(text.contains(QLatin1String(w))) << "'" << w << "' in: " << text.toStdString();
}

struct GermanTexts : WorkAreaWindow {
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WorkAreaWindow::SetUp());
        M->SetLanguage(QStringLiteral("de"));
    }
    void TearDown() override
    {
        M->SetLanguage(QStringLiteral("en"));
        WorkAreaWindow::TearDown();
    }
};

} // namespace

// F5 in a tab without a connection and in one whose connection was closed.
TEST_F(GermanTexts, RunWithoutAnOpenConnectionSaysSoInGerman)
{
    E->OnExecuteSQL = nullptr;
    E->SetText(QStringLiteral("SELECT 1"));
    E->RunSQL();
    ASSERT_FALSE(Requests.empty());
    EXPECT_EQ(Requests.back().Text, Tr(QStringLiteral("editor.run_no_conn")));
    EXPECT_TRUE(Requests.back().Text.startsWith(QStringLiteral("Für den Editor ist keine Verbindung aktiv."))) << Requests.back().Text.toStdString();
    ExpectNoItalian(Requests.back().Text);

    TConnectionSlot &slot = Connect(QStringLiteral("closed"));
    E->ExecConnection = slot.Connection;
    slot.Connection->Close();
    Requests.clear();
    E->RunSQL();
    ASSERT_FALSE(Requests.empty());
    EXPECT_EQ(Requests.back().Text, QStringLiteral("Eine Verbindung ist gesetzt, aber nicht geöffnet.\nÖffnen Sie die Verbindung vor dem Ausführen."));
    ExpectNoItalian(Requests.back().Text);
}

// The texts drawn or written without a window: each as the German table has it.
TEST_F(GermanTexts, ChartCanvasAndSummaryTextsAreGerman)
{
    TFDChartData empty;
    const QString svg = empty.BuildSvg(400, 300);
    EXPECT_TRUE(svg.contains(QStringLiteral(">Keine Daten</text>"))) << svg.toStdString();
    ExpectNoItalian(svg);

    TScriptSummary s;
    s.Ok = 2;
    s.Skipped = 3;
    const QString summary = ScriptSummaryText(s);
    EXPECT_TRUE(summary.contains(QStringLiteral(", 3 nicht ausgeführt (abgebrochen)"))) << summary.toStdString();

    const struct {
        const char *Key;
        const char *German;
    } cases[] = {
        {"chart.no_data_hint", "Keine Daten - X- und Y-Reihen festlegen"},
        {"qb.field_search_hint", "Feld suchen..."},
        {"editor.exec.cancelled_suffix", " (abgebrochen)"},
        {"sd.execute_dialect_mismatch", "Der Dialekt des Schemas passt nicht zu dem der Verbindung \"%s\": die DDL wurde nicht ausgeführt."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Key);
        EXPECT_EQ(Tr(QString::fromLatin1(c.Key)), QString::fromUtf8(c.German));
        ExpectNoItalian(Tr(QString::fromLatin1(c.Key)));
    }
}
