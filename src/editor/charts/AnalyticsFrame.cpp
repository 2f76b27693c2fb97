/*
 * Builds a panel that turns a result set into a chart. LoadDataSet fills the column widgets from
 * the result, ReadOptions collects the state of the widgets, and RebuildChart passes both to the
 * chart. A change of title, chart type, column or check box reaches OnOptionChanged and rebuilds
 * the chart at once. FLoading holds those rebuilds back while LoadDataSet refills the widgets. The
 * save handlers ask for a file name, export what the chart currently holds and report the outcome.
 */
#include "editor/charts/AnalyticsFrame.h"

#include "editor/results/ResultModel.h"
#include "i18n/LanguageManager.h"
#include "i18n/LiveTexts.h"
#include "platform/Colors.h"
#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

QString Css(quint32 bg, quint32 fg)
{
    return QStringLiteral("background:%1;color:%2;").arg(TColorToQColor(bg).name(), TColorToQColor(fg).name());
}

// Decides which columns LoadDataSet selects as series at the start. The other types are still
// listed, so the user can select them by hand.
bool PreselectedAsY(TFieldType t)
{
    return t == ftSmallint || t == ftInteger || t == ftWord || t == ftFloat || t == ftCurrency || t == ftBCD ||
           t == ftLargeint || t == ftFMTBcd || t == ftShortint || t == ftByte || t == ftSingle;
}

} // namespace

TFDAnalyticsFrame::TFDAnalyticsFrame(QWidget *parent) : QWidget(parent)
{
    BuildUI();
}

void TFDAnalyticsFrame::BuildUI()
{
    resize(900, 620);
    setAutoFillBackground(true);
    // In a style sheet selector Qt expects "--" in place of "::", so this names
    // qv::TFDAnalyticsFrame. With the selector the colours are not handed down to child widgets,
    // unlike the bare declarations set on the toolbar and the options pane.
    setStyleSheet(QStringLiteral("qv--TFDAnalyticsFrame{") + Css(0x161B22, 0xC9D1D9) + QStringLiteral("}"));
    QFont f(QStringLiteral("Segoe UI"));
    f.setPointSize(9);
    setFont(f);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *toolbar = new QWidget(this);
    toolbar->setFixedHeight(34);
    toolbar->setStyleSheet(Css(0x21262D, 0xC9D1D9));
    auto *tb = new QHBoxLayout(toolbar);
    tb->setContentsMargins(6, 5, 6, 5);
    auto button = [&](const QString &key, void (TFDAnalyticsFrame::*slot)()) {
        auto *b = new QPushButton(toolbar);
        SetLiveText(b, key);
        b->setFixedSize(100, 24);
        connect(b, &QPushButton::clicked, this, slot);
        tb->addWidget(b);
        return b;
    };
    button(QStringLiteral("grid.w_chart_png"), &TFDAnalyticsFrame::OnSavePNGClick);
    button(QStringLiteral("grid.w_chart_svg"), &TFDAnalyticsFrame::OnSaveSVGClick);
    button(QStringLiteral("grid.w_chart_refresh"), &TFDAnalyticsFrame::OnRefreshClick);
    auto *tl = new QLabel(toolbar);
    SetLiveText(tl, QStringLiteral("grid.w_chart_title"));
    tl->setStyleSheet(QStringLiteral("color:") + TColorToQColor(0x808898).name());
    tb->addSpacing(10);
    tb->addWidget(tl);
    FTitleEdit = new QLineEdit(toolbar);
    FTitleEdit->setFixedSize(200, 24);
    FTitleEdit->setStyleSheet(Css(0x0D1117, 0xC9D1D9));
    tb->addWidget(FTitleEdit);
    tb->addStretch();
    outer->addWidget(toolbar);

    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    auto *opts = new QWidget(this);
    opts->setFixedWidth(190);
    opts->setStyleSheet(Css(0x21262D, 0xC9D1D9));
    auto label = [&](const QString &key, int x, int y) {
        auto *l = new QLabel(opts);
        SetLiveText(l, key);
        // Placed without a layout: a translation of another length takes its own size.
        OnLanguageSwitch(l, [l] { l->adjustSize(); });
        l->move(x, y);
        l->setStyleSheet(QStringLiteral("color:") + TColorToQColor(0x808898).name());
    };
    label(QStringLiteral("grid.w_chart_type"), 6, 8);
    FChartTypeCombo = new QComboBox(opts);
    FChartTypeCombo->setGeometry(6, 24, 170, 22);
    // The position in this array becomes TFDChartOptions::ChartType, and DrawChart switches on the
    // same numbers: 0 bar, 1 line, 2 area, 3 pie. A new type has to be added in both places. Being
    // static, the array outlives BuildUI, and the language handler below can use it without
    // capturing it.
    static const char *const chartTypeKeys[] = {"grid.w_chart_bar", "grid.w_chart_line", "grid.w_chart_area", "grid.w_chart_pie"};
    for (const char *key : chartTypeKeys)
        FChartTypeCombo->addItem(Tr(QLatin1String(key)));
    // Texts are replaced in place instead of clearing and refilling the combo, so the chosen chart
    // type survives a language switch.
    OnLanguageSwitch(FChartTypeCombo, [c = FChartTypeCombo] {
        for (int i = 0; i < c->count() && i < int(std::size(chartTypeKeys)); ++i)
            c->setItemText(i, Tr(QLatin1String(chartTypeKeys[i])));
    });
    FChartTypeCombo->setCurrentIndex(0);
    FChartTypeCombo->setStyleSheet(Css(0x0D1117, 0xC9D1D9));
    label(QStringLiteral("grid.w_chart_x"), 6, 54);
    FXColumnCombo = new QComboBox(opts);
    FXColumnCombo->setGeometry(6, 70, 170, 22);
    FXColumnCombo->setStyleSheet(Css(0x0D1117, 0xC9D1D9));
    label(QStringLiteral("grid.w_chart_y"), 6, 100);
    FYColumnsList = new QListWidget(opts);
    FYColumnsList->setGeometry(6, 116, 170, 160);
    // In this mode a plain click toggles one row and leaves the others as they are, so several
    // series can be picked without a modifier key.
    FYColumnsList->setSelectionMode(QAbstractItemView::MultiSelection);
    FYColumnsList->setStyleSheet(Css(0x0D1117, 0xC9D1D9));
    auto check = [&](const QString &key, int y, bool on) {
        auto *c = new QCheckBox(opts);
        SetLiveText(c, key);
        OnLanguageSwitch(c, [c] { c->adjustSize(); });
        c->move(6, y);
        c->setChecked(on);
        c->setStyleSheet(Css(0x161B22, 0xC9D1D9));
        return c;
    };
    FLegendCheck = check(QStringLiteral("grid.w_chart_legend"), 284, true);
    FGridCheck = check(QStringLiteral("grid.w_chart_grid"), 306, true);
    FValuesCheck = check(QStringLiteral("grid.w_chart_values"), 328, false);
    FVerticalLabelsCheck = check(QStringLiteral("grid.w_chart_vertical"), 350, false);
    body->addWidget(opts);
    FChart = new TFDChart(this);
    body->addWidget(FChart, 1);
    outer->addLayout(body, 1);

    // Events are attached after the initial states, so building redraws nothing.
    connect(FTitleEdit, &QLineEdit::textChanged, this, &TFDAnalyticsFrame::OnOptionChanged);
    connect(FChartTypeCombo, &QComboBox::currentIndexChanged, this, &TFDAnalyticsFrame::OnOptionChanged);
    connect(FXColumnCombo, &QComboBox::currentIndexChanged, this, &TFDAnalyticsFrame::OnOptionChanged);
    connect(FYColumnsList, &QListWidget::itemSelectionChanged, this, &TFDAnalyticsFrame::OnOptionChanged);
    // clicked is emitted for user action but not for setChecked, so code that sets a check box
    // itself must call RebuildChart afterwards.
    for (QCheckBox *c : {FLegendCheck, FGridCheck, FValuesCheck, FVerticalLabelsCheck})
        connect(c, &QCheckBox::clicked, this, &TFDAnalyticsFrame::OnOptionChanged);
}

void TFDAnalyticsFrame::LoadDataSet(TResultModel *result, const QString &title)
{
    // Clearing and filling the widgets emits the signals connected in BuildUI. Without this flag
    // each of them would rebuild the chart from half-filled lists. Every way out of the method has
    // to reset it, or the chart would stop reacting to the options.
    FLoading = true;
    FDataSet = result;
    FXColumnCombo->clear();
    FYColumnsList->clear();
    // With no result or no fields the lists stay empty and the chart gets default options; the
    // title edit keeps its text.
    if (!result || result->Fields().isEmpty()) {
        FChart->SetOptions(TFDChartOptions());
        FLoading = false;
        return;
    }
    FTitleEdit->setText(title);
    for (const TResultField &f : result->Fields()) {
        FXColumnCombo->addItem(f.FieldName);
        FYColumnsList->addItem(f.FieldName);
    }
    if (FXColumnCombo->count() > 0)
        FXColumnCombo->setCurrentIndex(0);
    // List row i stands for field i because the loop above adds one row per field in order. With
    // the fields integer, string, float, rows 0 and 2 get selected.
    for (int i = 0; i < result->Fields().size(); ++i)
        if (PreselectedAsY(result->Fields()[i].DataType))
            FYColumnsList->item(i)->setSelected(true);
    FLoading = false;
    RebuildChart();
}

TFDChartOptions TFDAnalyticsFrame::ReadOptions() const
{
    TFDChartOptions o;
    o.Title = FTitleEdit->text();
    o.ChartType = FChartTypeCombo->currentIndex();
    // An empty combo reports index -1, which becomes column 0.
    o.XColumn = qMax(0, FXColumnCombo->currentIndex());
    o.ShowLegend = FLegendCheck->isChecked();
    o.ShowGrid = FGridCheck->isChecked();
    o.ShowValues = FValuesCheck->isChecked();
    o.VerticalLabels = FVerticalLabelsCheck->isChecked();
    // The row number is stored as the column index of the series, while the colour follows the
    // count of series taken so far. If rows 0 and 2 are selected, the series get columns 0 and 2
    // but palette entries 0 and 1. The ninth series starts again at entry 0.
    for (int i = 0; i < FYColumnsList->count(); ++i)
        if (FYColumnsList->item(i)->isSelected())
            o.Series << TFDChartSeries{FYColumnsList->item(i)->text(), i, SeriesPalette[o.Series.size() % 8], true};
    return o;
}

void TFDAnalyticsFrame::RebuildChart()
{
    // FDataSet is a QPointer and turns null when the result is destroyed, so a late option change
    // ends here instead of reading a deleted object. The chart then keeps its previous content.
    if (FLoading || !FDataSet)
        return;
    FChart->LoadFromDataSet(FDataSet, ReadOptions());
}

void TFDAnalyticsFrame::OnOptionChanged()
{
    RebuildChart();
}

void TFDAnalyticsFrame::OnRefreshClick()
{
    // The result holds its rows in memory; redrawing reads them again.
    RebuildChart();
}

void TFDAnalyticsFrame::OnSavePNGClick()
{
    QString name = AskSaveFileName(this, Tr(QStringLiteral("grid.w_chart_save_png")), Tr(QStringLiteral("grid.w_chart_png_filter")));
    if (name.isEmpty())
        return;
    // The extension is added only when the name has none: "sales" becomes "sales.png", while
    // "sales.img" stays as typed and still receives PNG data.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".png");
    QString error;
    if (FChart->SaveToPNG(name, &error))
        ShowMessage(this, QString(), Tr(QStringLiteral("grid.w_chart_saved_png")) + name);
    else
        ShowError(this, QString(), Tr(QStringLiteral("grid.w_chart_err_png")) + QStringLiteral("\n") + name + QStringLiteral("\n") + error);
}

void TFDAnalyticsFrame::OnSaveSVGClick()
{
    QString name = AskSaveFileName(this, Tr(QStringLiteral("grid.w_chart_save_svg")), Tr(QStringLiteral("grid.w_chart_svg_filter")));
    if (name.isEmpty())
        return;
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".svg");
    QString error;
    // As with PNG, error is read only after a failed save, and the message shows the name with any
    // added extension, so the user sees the path actually used.
    if (FChart->SaveToSVG(name, &error))
        ShowMessage(this, QString(), Tr(QStringLiteral("grid.w_chart_saved_svg")) + name);
    else
        ShowError(this, QString(), Tr(QStringLiteral("grid.w_chart_err_svg")) + QStringLiteral("\n") + name + QStringLiteral("\n") + error);
}

} // namespace qv
