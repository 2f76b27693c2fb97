// The analytics panel of the "Analisys" tab: chart type, X and Y columns and
// display options on the left, the chart of the editor's result on the right.
#pragma once

#include "editor/charts/ChartControl.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;

namespace qv {

class TFDAnalyticsFrame : public QWidget {
    Q_OBJECT
public:
    explicit TFDAnalyticsFrame(QWidget *parent = nullptr);

    // The result may be null; the panel only keeps a guarded pointer, so a
    // result the editor has replaced reads as absent.
    void LoadDataSet(TResultModel *result, const QString &title);
    void RebuildChart();
    TFDChartOptions ReadOptions() const;

    TFDChart *Chart() const { return FChart; }
    QComboBox *ChartTypeCombo() const { return FChartTypeCombo; }
    QComboBox *XColumnCombo() const { return FXColumnCombo; }
    QListWidget *YColumnsList() const { return FYColumnsList; }
    QLineEdit *TitleEdit() const { return FTitleEdit; }
    QCheckBox *LegendCheck() const { return FLegendCheck; }

    void OnSavePNGClick();
    void OnSaveSVGClick();
    void OnRefreshClick();
    void OnOptionChanged();

private:
    void BuildUI();

    TFDChart *FChart = nullptr;
    QPointer<TResultModel> FDataSet;
    QComboBox *FChartTypeCombo = nullptr;
    QComboBox *FXColumnCombo = nullptr;
    QListWidget *FYColumnsList = nullptr;
    QCheckBox *FLegendCheck = nullptr;
    QCheckBox *FGridCheck = nullptr;
    QCheckBox *FValuesCheck = nullptr;
    QCheckBox *FVerticalLabelsCheck = nullptr;
    QLineEdit *FTitleEdit = nullptr;
    bool FLoading = false;
};

} // namespace qv
