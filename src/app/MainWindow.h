// The main window: creates and wires the work area's components, shows the
// home page at start (new-project cards, recent and favourite projects,
// videos, update strip) and asks to save a modified project on closing.
#pragma once

#include "app/home/HomeListItem.h"
#include "app/videos/VideoSearch.h"
#include "platform/MemTable.h"
#include "platform/SQLDialect.h"

#include <QIcon>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QSplitter;
class QStackedLayout;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace qv {

class TOstrivel;
class TPalvenor;
class TFDAnalyticsFrame;
class TSQLExecEditorLink;
class TSQLEditorPort;
class TSchemaDesigner;
class TSchemaDesignerPort;
class TPalvenorPort;
class TComparePort;
class TVelmoraMenu;
class TSQLEditor;
class TComponentLinks;

class TLBYuotube;
class TListNewProject;
class TListRecent;
class TMRUQV;
class TPanelUpdate01;
class THistoryQVKORVEN;

// A new-project card as the window adds it.
struct TNewProjectCard {
    const char *Caption;
    const char *Path;      // driver text
    const char *Framework; // driver id
    int ImageIndex;        // kind code
    const char *Link;      // help page, empty for none
};
const std::vector<TNewProjectCard> &NewProjectCards();

// The new-connection wizard's page and preselected entry for a kind code; none for no wizard.
struct TWizardTarget {
    int Page;
    int Entry;
};
std::optional<TWizardTarget> WizardTargetForKind(int kindCode);

// The hidden dialect combo: item i stands for this dialect; none outside 0..5.
std::optional<TSQLDialect> DialectForComboIndex(int index);
// "FB" 0, "MySQL" 1, "MSSQL" 2, "PG" 3, "Ora" 4, "SQLite" 5, else -1 (exact comparison).
int ComboIndexForDriver(const QString &driverName);

struct TActionImage {
    int Action;
    int Image;
};
const std::vector<TActionImage> &ActionImages();

// Settings keys of zentaro.ini read by the window.
namespace SettingsKeys {
inline const QString UpdateSection = QStringLiteral("Update");
inline const QString UpdateServer = QStringLiteral("Server");        // scheme and host; empty: no check
inline const QString UpdatePublicKey = QStringLiteral("PublicKeyFile"); // PEM public key of signed updates
inline const QString VideoSection = QStringLiteral("Video");
inline const QString VideoApiKey = QStringLiteral("ApiKey");
inline const QString VideoChannel = QStringLiteral("Channel");
inline const QString VideoEndpoint = QStringLiteral("Endpoint");     // scheme and host of the search API
inline const QString VideoWatch = QStringLiteral("WatchAddress");    // scheme and host of the watch pages
} // namespace SettingsKeys

class TForm3 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr, bool startedWithParameters = false);
    ~TForm3() override;

    // What the window asks of the components that other areas build. The
    // creation function binds them once those components exist; unset hooks
    // are skipped, so until then the window only switches pages.
    struct THooks {
        std::function<void(int page, int entry)> ShowNewConnectionWizardOnPage;
        std::function<void()> ShowDropObjectsWizard;
        std::function<bool()> Modified;
        // True when the project was written; false when cancelled or failed.
        std::function<bool()> SaveProject;
        // The editor's unsaved tabs and open transactions; false keeps the window.
        std::function<bool()> ConfirmCloseEditor;
        // The schema design not saved to its file; false keeps the window.
        std::function<bool()> ConfirmCloseDesigner;
        std::function<bool(const QString &path)> OpenProjectFile;
        std::function<QString()> ProjectPath;
        std::function<QString()> EditorText;
        std::function<void()> AutoAliasTables;
        std::function<void()> ActivateBuilderPage;
        std::function<void()> ActivateDesignerPage;
        // Loads the editor's last result into the analytics frame; false when there is none.
        std::function<bool()> LoadAnalyticsResult;
        std::function<void(int action, int image)> SetActionImageIndex;
        std::function<void(TSQLDialect)> SetBuilderDialect;
    } Hooks;

    // Places the later components plug into.
    QWidget *BuilderTab() const { return TabSheet1; }
    QWidget *DesignerTab() const { return TabSheet2; }
    QWidget *AnalisysTab() const { return TabSheet3; }
    QWidget *ExplorerArea() const { return FExplorerArea; }
    QWidget *EditorArea() const { return FEditorArea; }
    QTabWidget *PageControl() const { return PageControl1; }
    QToolBar *ToolBar() const { return ToolBar1; }
    // The command layer's main menu and its recent-files sub-menu, once it exists.
    QMenuBar *CommandMainMenu = nullptr;
    QMenu *RecentFilesItem = nullptr;
    const std::vector<QIcon> &ImageList() const { return ImageList1; }

    // The program's entry turns this on; windows that tests build skip the sign-in unless they ask.
    static inline bool SignInAtStart = false;
    // True once the sign-in was refused: the program ends.
    bool Terminated() const { return FTerminated; }
    // Shows the sign-in; a refusal ends the program.
    bool SignIn();

    bool HomeVisible() const;
    bool StartedWithParameters() const { return FStartedWithParameters; }

    // Handlers.
    void ListBox1NewPrg(QObject *sender, int index, int indexDest);
    void Label9Click();
    void SpeedButton14Click();
    void ListRecent1OpenFile(QObject *sender, const QString &filePath);
    void ListRecent1DeleteItem(QObject *sender);
    void ListRecent1GetIndexImage(QObject *sender, QString &templateName, int &indexImage);
    void ListRecent1AddPreferiti(QObject *sender);
    void ListRecent3DeleteItem(QObject *sender);
    void PageControl1Change(int index);
    void ComboDialectChange(int index);
    void LanguageChanged(QObject *sender);
    void TranslateHome();
    void ConvertQueryForBrennola(QObject *sender);
    void DropManagerHook(QObject *sender);
    void NewProjectHook(QObject *sender);
    void ProjectLoadedHook(QObject *sender);
    void ProjectSavedHook(QObject *sender);
    void AboutHook(QObject *sender);
    void MapActionImages();
    // Asks whether to save a modified project; false keeps the window.
    bool ConfirmEnd();

    static QString FavouritesFile();
    // Loads favorite.cdc into the favourites table; a damaged file is kept beside
    // under another name and the table starts empty. Returns the warning to show, if any.
    QString LoadFavourites();

    // Components of the window.
    TPanelUpdate01 *PanelUpdate01 = nullptr;
    QWidget *PMaster = nullptr;
    QWidget *PHome = nullptr;
    QComboBox *ComboDialect = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;
    // The connection explorer on the left of the work area.
    TPalvenor *Palvenor1 = nullptr;
    // Statement execution and the result panel of the SQL editor.
    TSQLExecEditorLink *ExecLink = nullptr;
    // The charts of the "Analisys" tab.
    TFDAnalyticsFrame *AnalyticsFrame = nullptr;
    // The command layer: menu, toolbar and actions; lives until the window goes.
    std::unique_ptr<TSQLEditorPort> EditorPort;
    // The schema designer on the "Designer" tab and the command layer's view of it.
    TSchemaDesigner *SchemaDesigner1 = nullptr;
    std::unique_ptr<TSchemaDesignerPort> DesignerPort;
    std::unique_ptr<TPalvenorPort> ExplorerPort;
    std::unique_ptr<TComparePort> ComparePort;
    TVelmoraMenu *CommandLayer = nullptr;
    // The query builder on the "Builder" tab, created in FormCreate.
    TOstrivel *QueryBuilder = nullptr;
    // The main SQL editor below the tabs.
    TSQLEditor *SQLEditor1 = nullptr;
    // The adapters that link editor, builder and explorer (attached in FormShow).
    std::unique_ptr<TComponentLinks> Links;
    QWidget *TabSheet2 = nullptr;
    QWidget *TabSheet3 = nullptr;
    // The page last shown with its menus: a refused page gives way back to it.
    int ShownPage = 0;
    QToolBar *ToolBar1 = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label11 = nullptr;
    QLabel *Label10 = nullptr;
    QToolButton *SpeedButton14 = nullptr;
    TListNewProject *ListBox1 = nullptr;
    TListRecent *ListRecent1 = nullptr;
    TListRecent *ListRecent3 = nullptr;
    TLBYuotube *LBYuotube1 = nullptr;
    TMRUQV *MRUQV1 = nullptr;
    THistoryQVKORVEN *HistoryQVKORVEN1 = nullptr;
    TYuotubeRest YuotubeRest1;
    TImageCollection *ImageCollection1 = nullptr;
    TImageCollection *ImageCollectionNewPrg = nullptr;
    TImageCollection *ImageCollection5 = nullptr;
    TMemTable tblProgetto;
    TMemTable tblConnessioni;
    TMemTable tblPreferiti;
    bool StyledLists = false;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void BuildForm();
    QWidget *BuildHome();
    QWidget *BuildWorkArea();
    void FormCreate();
    void CreateQueryBuilder();
    void CreateExplorer();
    void CreateSchemaDesigner();
    void CreateAnalyticsFrame();
    void CreateCommandLayer();
    void CreateEditor();
    void LinkComponents();
    void UnlinkComponents();
    void FormShow();
    void ShowWorkArea(bool showToolBar);
    bool WriteFavourites();
    void ReadSettings();

    bool FStartedWithParameters = false;
    bool FShown = false;
    bool FTerminated = false;
    bool FOpeningRecent = false; // a recent project is being opened
    QString FFavouritesWarning;
    // The favourites as this window last read or wrote them: a save puts only its own changes on the file.
    TMemTable FFavouritesRead;
    QStackedLayout *FPages = nullptr;
    QWidget *FExplorerArea = nullptr;
    QWidget *FEditorArea = nullptr;
    QSplitter *FEditorSplit = nullptr;
    QSplitter *FExplorerSplit = nullptr;
    bool FEditorSplitChosen = false; // the user dragged it: a result no longer resizes it
    std::vector<QIcon> ImageList1;
};

} // namespace qv
