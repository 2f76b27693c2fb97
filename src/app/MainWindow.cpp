/*
 * Builds the main window and joins its parts. The constructor lays out a home page and a work area
 * as two pages of one stack, reads settings and favourites, and ends in FormCreate, which makes
 * the explorer, editor, builder, designer, analysis frame and command layer in an order that later
 * steps rely on. The first show links editor, builder and explorer and fills the lists. Handlers
 * reach many of the components through the callbacks in Hooks, testing that one is set. The
 * destructor cuts callbacks before it frees what they use, and closing goes through ConfirmEnd.
 */
#include "app/MainWindow.h"

#include "explorer/connections/StoredSecrets.h"

#include "ai/AIAssistantDialog.h"
#include "compare/DataCompareDialog.h"

#include "querybuilder/QueryBuilder.h"

#include "app/TaxQueryConversion.h"
#include "app/ComponentLinks.h"
#include "app/home/Favourites.h"
#include "app/recent/FileHistory.h"
#include "app/home/HomeImages.h"
#include "app/AboutBox.h"
#include "app/videos/VideoList.h"
#include "app/home/NewProjectList.h"
#include "app/home/RecentProjectList.h"
#include "app/recent/RecentFiles.h"
#include "app/update/UpdatePanel.h"
#include "auth/UsersStore.h"
#include "commands/DesignerPort.h"
#include "commands/EditorPort.h"
#include "commands/ExplorerPort.h"
#include "designer/SchemaDesigner.h"
#include "commands/ProjectPort.h"
#include "commands/CommandMenu.h"
#include "commands/ComparePort.h"
#include "editor/charts/AnalyticsFrame.h"
#include "editor/results/ResultSession.h"
#include "editor/exec/SQLExecEditorLink.h"
#include "editor/sql/SQLEditor.h"
#include "explorer/ExplorerTree.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/SQLDialectInfo.h"
#include "explorer/objects/ObjectWizards.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/canvas/QBCanvas.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QSplitter>
#include <QStackedLayout>
#include <QTabWidget>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

// ---------------------------------------------------------------- data tables

const std::vector<TNewProjectCard> &NewProjectCards()
{
    // The number in each row picks the card's image and is also a code in the table of
    // WizardTargetForKind, where all fourteen have a row. A card with a new number needs a row
    // there as well.
    static const std::vector<TNewProjectCard> cards = {
        {"Firebird database SQL", "FB Driver ", "FB", 4, "https://firebirdsql.org/en/documentation/"},
        {"Interbase database SQL", "Interbase Driver ", "IB", 7, "https://docwiki.embarcadero.com/InterBase/"},
        {"MYSQL database SQL", "MYSQL Driver ", "MYSQL", 8, "https://dev.mysql.com/doc/"},
        {"MS SQLServer database SQL", "MS SQLServer Driver ", "MSSQL", 5,
         "https://learn.microsoft.com/sql/sql-server/"},
        {"Postgres database SQL", "Postgres Driver ", "PG", 9, "https://www.postgresql.org/docs/"},
        {"ORACLE database SQL", "Oracle Driver", "Ora", 13, "https://docs.oracle.com/en/database/"},
        {"SQLLite database SQL", "MS SQLLite Driver ", "SQLLite", 6, "https://www.sqlite.org/docs.html"},
        {"Maria DB", "MYSQL Driver", "MYSQL", 15, ""},
        {"MS Azure SQL Cloud", "MSSQLServer Driver", "MSSQL", 16, "https://learn.microsoft.com/azure/azure-sql/"},
        {"Source ODBC", "ODBC Driver ", "ODBC", 3, "https://www.unixodbc.org/"},
        {"Source File FISCORA XE", "File *.ICP,*.TS,*.AFF,*.GEP,*.GET", "CDS", 2, ""},
        {"Mem Table file", "Memory table file", "MEM", 12, ""},
        {"CDS Table file", "ClientDataSet", "CDC", 14, ""},
        {"Source File CSV or TXT", "File CSV or TXT with separator", "CSV", 0, ""},
    };
    return cards;
}

// Finds the wizard page and entry for a kind code. Codes may share a target: 8 and 15 both give
// {0, 2}. A code without a row, such as 10, gives nothing, and ListBox1NewPrg then opens the work
// area without a wizard.
std::optional<TWizardTarget> WizardTargetForKind(int kindCode)
{
    struct TRow {
        int Kind;
        TWizardTarget Target;
    };
    static const TRow rows[] = {
        {4, {0, 0}},  {7, {0, 1}},  {8, {0, 2}}, {15, {0, 2}}, {5, {0, 3}}, {16, {0, 3}}, {9, {0, 4}},
        {13, {0, 5}}, {6, {0, 6}},  {1, {1, 2}}, {2, {1, 2}},  {14, {1, 2}}, {12, {1, 3}}, {0, {1, 4}},
        {3, {2, 0}},
    };
    for (const TRow &r : rows)
        if (r.Kind == kindCode)
            return r.Target;
    return std::nullopt;
}

// The table's order is that of the items BuildWorkArea puts in ComboDialect, so both must change
// together. Index 3 gives sdPostgreSQL; -1, the combo's "no choice", and 6 give nothing.
std::optional<TSQLDialect> DialectForComboIndex(int index)
{
    static const TSQLDialect table[] = {sdFirebird, sdMySQL, sdSQLServer, sdPostgreSQL, sdOracle, sdSQLite};
    if (index < 0 || index > 5)
        return std::nullopt;
    return table[index];
}

// Compares the driver name with the primary id of each dialect, case included, and returns -1 for
// no match, which as a combo index means no choice.
int ComboIndexForDriver(const QString &driverName)
{
    // The loop has no bound of its own: it ends when DialectForComboIndex returns nothing, at
    // index 6.
    for (int i = 0; const std::optional<TSQLDialect> d = DialectForComboIndex(i); ++i)
        if (driverName == PrimaryDriverId(*d))
            return i;
    return -1;
}

// Pairs a command's number with the place of its picture in the toolbar images; MapActionImages
// hands each pair to the command layer. The places run from 0 to 32 without a gap, so a picture
// added in the middle shifts all pairs after it.
const std::vector<TActionImage> &ActionImages()
{
    static const std::vector<TActionImage> table = {
        {163, 0},  {6, 1},    {4, 2},    {5, 3},    {30, 4},   {31, 5},   {33, 6},   {34, 7},   {35, 8},
        {111, 9},  {112, 10}, {19, 11},  {20, 12},  {23, 13},  {50, 14},  {135, 15}, {136, 16}, {137, 17},
        {169, 18}, {170, 19}, {171, 20}, {172, 21}, {173, 22}, {174, 23}, {175, 24}, {176, 25}, {177, 26},
        {178, 27}, {179, 28}, {180, 29}, {181, 30}, {182, 31}, {183, 32},
    };
    return table;
}

// ---------------------------------------------------------------- helpers

namespace {

// A heading of the home page; clicking it runs OnClick when set.
class THeadingLabel : public QLabel {
public:
    explicit THeadingLabel(QWidget *parent) : QLabel(parent)
    {
        QFont f(QStringLiteral("Tahoma"));
        f.setPixelSize(22);
        setFont(f);
        setFixedHeight(29);
        setContentsMargins(0, 0, 0, 0);
    }
    // Empty for a heading that is only a title; BuildHome sets it on Label9 alone.
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (OnClick && e->button() == Qt::LeftButton)
            OnClick();
        QLabel::mouseReleaseEvent(e);
    }
};

QVBoxLayout *PaddedColumn(QWidget *w, int padding)
{
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(padding, padding, padding, padding);
    l->setSpacing(0);
    return l;
}

// Heading margins: 10 left, top and right, 2 below.
void AddHeading(QVBoxLayout *l, QLabel *label)
{
    // The margins belong to a wrapper, as the label itself has a fixed height and zero margins.
    // Adding the label to the wrapper's layout also makes the wrapper its parent.
    auto *wrap = new QWidget(label->parentWidget());
    auto *h = new QHBoxLayout(wrap);
    h->setContentsMargins(10, 10, 10, 2);
    h->addWidget(label);
    l->addWidget(wrap);
}

} // namespace

// ---------------------------------------------------------------- construction

TForm3::TForm3(QWidget *parent, bool startedWithParameters)
    : QMainWindow(parent), FStartedWithParameters(startedWithParameters)
{
    InitAppResources();
    setWindowTitle(QStringLiteral("QV SQL Builder"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    setFont(f);
    resize(1280, 800);

    // Comes before the steps below, which use the list, the recent-files object and the update
    // panel it makes.
    BuildForm();

    for (const TNewProjectCard &c : NewProjectCards())
        ListBox1->AddProject(c.ImageIndex, QString::fromUtf8(c.Caption), QString::fromUtf8(c.Path),
                             QString::fromUtf8(c.Framework), QString(), QString(), QString::fromUtf8(c.Link), -1, true);

    // The fields must exist before LoadFavourites merges rows into the table;
    // ListRecent1AddPreferiti also takes a table without fields as not ready.
    tblPreferiti.SetFields(FavouritesFields());
    ForcePrivateDirectories(SettingsFolder()); // a failure shows later, when a file is written
    // Any warning waits for FormShow, as the window is not up yet.
    FFavouritesWarning = LoadFavourites();
    MRUQV1->FileIni = ProgramIni();
    // Sets the update addresses and the key file on the panel, so it must run before CheckUpdate.
    ReadSettings();
    PanelUpdate01->CheckUpdate();

    // A secret written while nobody is signed in stays in clear: the user hears it
    // once a run, after the save, with the offer to sign in.
    QPointer<TForm3> self(this);
    // The callback is held outside this window and could be called after it is gone, hence the
    // guarded pointer. The static flag is shared by all windows.
    SetSecretInClearNotice([self]() {
        static bool told = false;
        if (told || !self)
            return;
        // Set before the question is asked, so a second secret saved while the box is waiting or
        // open does not queue another.
        told = true;
        // A zero timer runs once control is back in the event loop, so the box does not open in
        // the middle of the save that raised the notice.
        QTimer::singleShot(0, self, [self]() {
            if (self && AskQuestion(self, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.secrets_kept_in_clear")),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes)
                self->SignIn();
        });
    });

    // Last, because it fires LanguageChanged, which writes to the labels BuildForm made, and may
    // open the login dialog.
    FormCreate();
}

TForm3::~TForm3()
{
    SetSecretInClearNotice({});
    // The command layer lets go of the components before they are freed, so no late
    // event of theirs reaches it; the explorer's port goes before the explorer.
    if (CommandLayer) {
        CommandLayer->SetTreeExplorer(nullptr);
        CommandLayer->SetQueryBuilder(nullptr);
        CommandLayer->SetEditor(nullptr);
        CommandLayer->Compare = nullptr;
        CommandLayer->SetDesigner(nullptr);
    }
    // Both ports were made on Palvenor1, which UnlinkComponents deletes further down.
    ComparePort.reset();
    ExplorerPort.reset();
    // The designer port dies before the designer: drop the callbacks it installed.
    if (SchemaDesigner1) {
        SchemaDesigner1->OnSchemaChanged = nullptr;
        SchemaDesigner1->OnDDLGenerated = nullptr;
    }
    DesignerPort.reset();
    // The editor port dies before the editor: drop the callback it installed.
    if (SQLEditor1)
        SQLEditor1->OnTextChanged = nullptr;
    // Returns at once if the window was never shown, since FormShow makes the links; the explorer
    // then goes with the other child widgets.
    UnlinkComponents();
    // The video list's task uses YuotubeRest1, a member that goes before the child widgets do.
    YuotubeRest1.Cancelled = true;
    delete LBYuotube1;
    LBYuotube1 = nullptr;
    // The language manager is a single shared object, and the callback holds this window's
    // pointer.
    if (TLanguageManager::Instance()->OnChange)
        TLanguageManager::Instance()->OnChange = nullptr;
}

void TForm3::ReadSettings()
{
    const TIniFile ini(ProgramIni());
    const QString server = ini.ReadString(SettingsKeys::UpdateSection, SettingsKeys::UpdateServer, QString()).trimmed();
    // An empty setting leaves the panel's addresses as they are. A server S gives
    // S/zentaro/version.txt, so the setting is the address up to the path, without a closing
    // slash.
    if (!server.isEmpty()) {
        PanelUpdate01->FileVersionHttp = server + QStringLiteral("/zentaro/version.txt");
        PanelUpdate01->FileVersionHttp64 = server + QStringLiteral("/zentaro/version64.txt");
    }
    PanelUpdate01->PublicKeyFile = ini.ReadString(SettingsKeys::UpdateSection, SettingsKeys::UpdatePublicKey, QString());
    YuotubeRest1.Endpoint = ini.ReadString(SettingsKeys::VideoSection, SettingsKeys::VideoEndpoint, QString()).trimmed();
    YuotubeRest1.WatchAddress = ini.ReadString(SettingsKeys::VideoSection, SettingsKeys::VideoWatch,
                                               QStringLiteral("https://www.youtube.com"))
                                    .trimmed();
    // The marks {key} and {channelId} stay in the text here. The key and the channel are read in
    // FormShow, just before the videos are loaded.
    YuotubeRest1.URL = YuotubeRest1.Endpoint +
                       QStringLiteral("/youtube/v3/search?key={key}&channelId={channelId}&part=snippet,id&order=date&maxResults=30");
}

void TForm3::BuildForm()
{
    // The image collections come before the pages, because BuildHome passes them to its lists.
    // ImageCollection5 starts empty and is shared by the video list and YuotubeRest1.
    ImageCollection1 = new TImageCollection(this);
    FillKindImages(*ImageCollection1);
    ImageCollectionNewPrg = new TImageCollection(this);
    FillTemplateImages(*ImageCollectionNewPrg);
    ImageCollection5 = new TImageCollection(this);
    ImageList1 = ToolbarImages();

    auto *central = new QWidget(this);
    auto *col = new QVBoxLayout(central);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    PanelUpdate01 = new TPanelUpdate01(central);
    PanelUpdate01->setFixedHeight(40);
    PanelUpdate01->CurVersion = QStringLiteral("1.0.0.1");
    PanelUpdate01->FileCloseName = QStringLiteral("Terminate.exe");
    // Lets the panel ask the same questions as closing the window does.
    PanelUpdate01->OnQueryEnd = [this] { return ConfirmEnd(); };
    col->addWidget(PanelUpdate01);

    auto *pages = new QWidget(central);
    FPages = new QStackedLayout(pages);
    PMaster = BuildWorkArea();
    PHome = BuildHome();
    FPages->addWidget(PMaster);
    FPages->addWidget(PHome);
    // The work area was added first and so is the current page until this call.
    FPages->setCurrentWidget(PHome);
    col->addWidget(pages, 1);
    setCentralWidget(central);

    MRUQV1 = new TMRUQV(this);
    MRUQV1->MaxFile = 20;
    MRUQV1->SetListaRecenti(ListRecent1);
    HistoryQVKORVEN1 = new THistoryQVKORVEN(this);
    HistoryQVKORVEN1->MaxFileInHistory = 40;

    YuotubeRest1.ImageCollection = ImageCollection5;
}

QWidget *TForm3::BuildWorkArea()
{
    auto *master = new QWidget(this);
    master->setObjectName(QStringLiteral("PMaster"));
    auto *col = new QVBoxLayout(master);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    ToolBar1 = new QToolBar(master);
    ToolBar1->setIconSize(QSize(32, 32));
    ToolBar1->setVisible(false);
    col->addWidget(ToolBar1);

    auto *split = new QSplitter(Qt::Horizontal, master);
    FExplorerSplit = split;
    FExplorerArea = new QWidget(split);
    FExplorerArea->setObjectName(QStringLiteral("ExplorerArea"));
    // A layout made with a parent widget installs itself there, so CreateExplorer can reach it
    // through layout().
    new QVBoxLayout(FExplorerArea);
    FExplorerArea->layout()->setContentsMargins(0, 0, 0, 0);
    auto *panel2 = new QWidget(split);
    split->addWidget(FExplorerArea);
    split->addWidget(panel2);
    // The explorer starts 187 wide. The stretch factor gives the width gained by a wider window to
    // the right pane.
    split->setSizes({187, 1000});
    split->setStretchFactor(1, 1);
    col->addWidget(split, 1);

    auto *p2 = new QVBoxLayout(panel2);
    p2->setContentsMargins(0, 0, 0, 0);
    p2->setSpacing(0);
    auto *panel3 = new QWidget(panel2);
    auto *p3 = new QHBoxLayout(panel3);
    ComboDialect = new QComboBox(panel3);
    // The order is the one DialectForComboIndex expects: an item's index is all the handler gets.
    ComboDialect->addItems({QStringLiteral("sdFirebird"), QStringLiteral("sdMySQL"), QStringLiteral("sdSQLServer"),
                            QStringLiteral("sdPostgreSQL"), QStringLiteral("sdOracle"), QStringLiteral("sdSQLite")});
    ComboDialect->setCurrentIndex(-1);
    // Only the user's choice raises the change, as in the form; code sets it silently.
    connect(ComboDialect, &QComboBox::activated, this, &TForm3::ComboDialectChange);
    p3->addWidget(ComboDialect);
    panel3->setVisible(false);
    p2->addWidget(panel3);

    FEditorSplit = new QSplitter(Qt::Vertical, panel2);
    PageControl1 = new QTabWidget(FEditorSplit);
    TabSheet1 = new QWidget;
    TabSheet2 = new QWidget;
    TabSheet3 = new QWidget;
    for (QWidget *w : {TabSheet1, TabSheet2, TabSheet3}) {
        auto *l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
    }
    // Tab numbers count elsewhere: 0 is the builder, 1 the designer, 2 the analysis, and
    // PageControl1Change and ShowPageCallback test them.
    PageControl1->addTab(TabSheet1, Tr(QStringLiteral("app.w_tab_builder")));
    PageControl1->addTab(TabSheet2, Tr(QStringLiteral("app.w_tab_designer")));
    PageControl1->addTab(TabSheet3, Tr(QStringLiteral("app.w_tab_analysis")));
    PageControl1->setCurrentIndex(0);
    // Connected after the tabs are in, as adding the first tab makes it current and would run the
    // handler while the hooks are still unset.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm3::PageControl1Change);
    FEditorArea = new QWidget(FEditorSplit);
    FEditorArea->setObjectName(QStringLiteral("EditorArea"));
    new QVBoxLayout(FEditorArea);
    FEditorArea->layout()->setContentsMargins(0, 0, 0, 0);
    FEditorSplit->addWidget(PageControl1);
    FEditorSplit->addWidget(FEditorArea);
    FEditorSplit->setStretchFactor(0, 1);
    // Only a dragged divider raises this signal, not setSizes, so it marks a split the user has
    // set, and OnResultShown then leaves it alone.
    connect(FEditorSplit, &QSplitter::splitterMoved, this, [this] { FEditorSplitChosen = true; });
    p2->addWidget(FEditorSplit, 1);
    return master;
}

QWidget *TForm3::BuildHome()
{
    auto *home = new QWidget(this);
    home->setObjectName(QStringLiteral("PHome"));
    home->setAutoFillBackground(true);
    auto *row = new QHBoxLayout(home);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(0);
    auto *split5 = new QSplitter(Qt::Horizontal, home);
    row->addWidget(split5);

    auto *panel18 = new QWidget(split5);
    auto *c18 = PaddedColumn(panel18, 10);
    auto *label9 = new THeadingLabel(panel18);
    label9->setText(Tr(QStringLiteral("home.new_project")));
    label9->setCursor(Qt::PointingHandCursor);
    label9->OnClick = [this] { Label9Click(); };
    Label9 = label9;
    AddHeading(c18, Label9);
    ListBox1 = new TListNewProject(panel18);
    ListBox1->ImageList = ImageCollection1;
    ListBox1->OnNewPrg = [this](QObject *s, int i, int d) { ListBox1NewPrg(s, i, d); };
    c18->addWidget(ListBox1, 1);
    split5->addWidget(panel18);

    auto *panel17 = new QWidget(split5);
    auto *c17 = PaddedColumn(panel17, 10);
    auto *split6 = new QSplitter(Qt::Horizontal, panel17);
    c17->addWidget(split6);
    split5->addWidget(panel17);
    split5->setSizes({420, 1000});
    split5->setStretchFactor(1, 1);

    auto *panel21 = new QWidget(split6);
    auto *c21 = PaddedColumn(panel21, 0);
    Label7 = new THeadingLabel(panel21);
    Label7->setText(Tr(QStringLiteral("home.open_recent")));
    AddHeading(c21, Label7);
    SpeedButton14 = new QToolButton(panel21);
    SpeedButton14->setText(Tr(QStringLiteral("app.w_open")));
    SpeedButton14->setAutoRaise(true);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(10, 0, 10, 4);
    buttonRow->addWidget(SpeedButton14);
    buttonRow->addStretch(1);
    c21->addLayout(buttonRow);
    ListRecent1 = new TListRecent(panel21);
    ListRecent1->ImageList = ImageCollectionNewPrg;
    ListRecent1->OpenFile = [this](QObject *s, const QString &p) { ListRecent1OpenFile(s, p); };
    ListRecent1->OnDeleteItem = [this](QObject *s) { ListRecent1DeleteItem(s); };
    ListRecent1->EnablePreferiti = true;
    ListRecent1->OnAddPreferiti = [this](QObject *s) { ListRecent1AddPreferiti(s); };
    ListRecent1->OnGetIndexImage = [this](QObject *s, QString &n, int &i) { ListRecent1GetIndexImage(s, n, i); };
    c21->addWidget(ListRecent1, 1);
    split6->addWidget(panel21);

    auto *panel22 = new QWidget(split6);
    auto *c22 = PaddedColumn(panel22, 0);
    Label11 = new THeadingLabel(panel22);
    Label11->setText(Tr(QStringLiteral("home.favorites")));
    AddHeading(c22, Label11);
    auto *split7 = new QSplitter(Qt::Vertical, panel22);
    ListRecent3 = new TListRecent(split7);
    ListRecent3->ImageList = ImageCollectionNewPrg;
    ListRecent3->OnDeleteItem = [this](QObject *s) { ListRecent3DeleteItem(s); };
    ListRecent3->OnGetIndexImage = [this](QObject *s, QString &n, int &i) { ListRecent1GetIndexImage(s, n, i); };
    auto *videoPanel = new QWidget(split7);
    auto *cv = PaddedColumn(videoPanel, 0);
    Label10 = new THeadingLabel(videoPanel);
    Label10->setText(Tr(QStringLiteral("home.video_courses")));
    AddHeading(cv, Label10);
    LBYuotube1 = new TLBYuotube(videoPanel);
    LBYuotube1->ImageCollection = ImageCollection5;
    cv->addWidget(LBYuotube1, 1);
    split7->addWidget(ListRecent3);
    split7->addWidget(videoPanel);
    split7->setSizes({131, 600});
    split7->setStretchFactor(1, 1);
    c22->addWidget(split7, 1);
    split6->addWidget(panel22);
    split6->setSizes({353, 600});
    split6->setStretchFactor(1, 1);
    for (auto *l : {Label9, Label7, Label11, Label10})
        l->setAttribute(Qt::WA_TranslucentBackground);
    return home;
}

// The start-up order of the window's components. Later steps rely on what
// earlier ones made, so each component gets its line at its place here.
void TForm3::CreateQueryBuilder()
{
    QueryBuilder = new TOstrivel(TabSheet1);
    TabSheet1->layout()->addWidget(QueryBuilder);
    QueryBuilder->SetDialect(sdFirebird);
    QueryBuilder->SetGenWhere(true);
    QueryBuilder->SetGenOrderBy(true);
    Hooks.SetBuilderDialect = [this](TSQLDialect d) { QueryBuilder->SetDialect(d); };
    Hooks.AutoAliasTables = [this] {
        // Without tables there is nothing to alias, and regenerating the empty
        // query would put its text over the statement the user is converting.
        if (!QueryBuilder->Model.Nodes.empty())
            QueryBuilder->Canvas->AutoAliasTables(true);
    };
}

void TForm3::CreateExplorer()
{
    Palvenor1 = new TPalvenor(FExplorerArea);
    FExplorerArea->layout()->addWidget(Palvenor1);
    Hooks.ShowNewConnectionWizardOnPage = [this](int page, int entry) {
        Palvenor1->ShowNewConnectionWizardOnPage(page, entry);
    };
}

void TForm3::CreateEditor()
{
    // The main editor: the one that offers to restore crash-recovery files.
    SQLEditor1 = new TSQLEditor(FEditorArea, true);
    FEditorArea->layout()->addWidget(SQLEditor1);
    ExecLink = InstallSQLExecution(SQLEditor1);
    // A result needs the room of a screen of rows: the editor takes the larger part of the
    // work area when one comes up, until the user sets the split.
    SQLEditor1->OnResultShown = [this](TSQLEditor *) {
        // With a total of 700 the limit is 420: an editor part of 350 grows to 420 and the tabs
        // shrink to 280, while one of 420 or more stays. A total of 0 means the splitter has no
        // size yet.
        const QList<int> sizes = FEditorSplit->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        if (FEditorSplitChosen || total <= 0 || sizes.value(1) >= total * 3 / 5)
            return;
        // The second size is taken as the remainder, so the two add up to the total when the
        // division rounds: 701 gives 280 and 421.
        FEditorSplit->setSizes({total * 2 / 5, total - total * 2 / 5});
    };
    Hooks.EditorText = [this] { return SQLEditor1->GetText(); };
    Hooks.ShowDropObjectsWizard = [this] { ShowDropObjectsWizard(Palvenor1); };
}

// Editor, builder and explorer reach each other only through the adapters.
void TForm3::LinkComponents()
{
    // The adapters are made from these two objects and handed out by address, so Links must
    // outlive each use; UnlinkComponents takes the pointers back first.
    Links = std::make_unique<TComponentLinks>(*SQLEditor1, *QueryBuilder);
    SQLEditor1->SetQueryBuilder(&Links->EditorToBuilder());
    SQLEditor1->SetTreeExplorer(Palvenor1);
    Palvenor1->Editor = &Links->ExplorerToEditor();
    Palvenor1->QueryBuilder = &Links->ExplorerToBuilder();
    QueryBuilder->SetTreeExplorer(Palvenor1);
    QueryBuilder->Canvas->Services.SetEditorTabGroupFilter = [this](int group) { SQLEditor1->SetTabGroupFilter(group); };
}

// The explorer goes first: its slots keep the links. Then the editor and the
// builder let go of the links before they are freed.
void TForm3::UnlinkComponents()
{
    if (!Links)
        return;
    QueryBuilder->SetTreeExplorer(nullptr);
    delete Palvenor1;
    Palvenor1 = nullptr;
    QueryBuilder->Canvas->Services.SetEditorTabGroupFilter = nullptr;
    QueryBuilder->Canvas->Services.SaveProjectFile = nullptr;
    QueryBuilder->Canvas->Services.LoadProjectFile = nullptr;
    SQLEditor1->SetQueryBuilder(nullptr);
    QueryBuilder->SetEditorLink(nullptr);
    // Last, now that no component holds an adapter any more.
    Links.reset();
}

void TForm3::CreateSchemaDesigner()
{
    SchemaDesigner1 = new TSchemaDesigner(TabSheet2);
    TabSheet2->layout()->addWidget(SchemaDesigner1);
    // The port is owned here while the designer belongs to its tab, so the destructor drops the
    // port by hand first.
    DesignerPort = std::make_unique<TSchemaDesignerPort>(SchemaDesigner1);
}

void TForm3::CreateAnalyticsFrame()
{
    AnalyticsFrame = new TFDAnalyticsFrame(TabSheet3);
    TabSheet3->layout()->addWidget(AnalyticsFrame);
    Hooks.LoadAnalyticsResult = [this] {
        // Without a result this returns false, and PageControl1Change then goes back to the page
        // shown before.
        TResultModel *result = ExecLink ? ExecLink->Session()->Model() : nullptr;
        AnalyticsFrame->LoadDataSet(result, QStringLiteral("Title"));
        return result != nullptr;
    };
}

void TForm3::CreateCommandLayer()
{
    EditorPort = std::make_unique<TSQLEditorPort>(SQLEditor1);
    auto projectPort = std::make_unique<TProjectPort>(Palvenor1, SQLEditor1, QueryBuilder);
    // The object moves into ExplorerPort on the next line; this plain pointer stays valid and is
    // used to set the two layout callbacks.
    TProjectPort *port = projectPort.get();
    ExplorerPort = std::move(projectPort);
    // The dividers go with the project: the explorer's width, the work area's split, the result's height.
    port->TakeLayout = [this] {
        TProjectLayout l;
        for (int s : FExplorerSplit->sizes())
            l.Explorer.push_back(s);
        for (int s : FEditorSplit->sizes())
            l.Work.push_back(s);
        // The height is stored only if the user chose one; PutLayout takes 0 or less as not set.
        if (SQLEditor1->ResultHeightChosen)
            l.ResultHeight = SQLEditor1->ResultHeight;
        return l;
    };
    port->PutLayout = [this](const TProjectLayout &l) {
        // Sizes from a project with another number of panes are ignored.
        if (int(l.Explorer.size()) == FExplorerSplit->count())
            FExplorerSplit->setSizes(QList<int>(l.Explorer.begin(), l.Explorer.end()));
        if (int(l.Work.size()) == FEditorSplit->count()) {
            FEditorSplit->setSizes(QList<int>(l.Work.begin(), l.Work.end()));
            // setSizes does not raise splitterMoved, so the flag is set by hand; otherwise the
            // next result could override the project's split.
            FEditorSplitChosen = true;
        }
        if (l.ResultHeight > 0) {
            SQLEditor1->ResultHeight = l.ResultHeight;
            SQLEditor1->ResultHeightChosen = true;
            SQLEditor1->LayoutPanels();
        }
    };
    CommandLayer = new TVelmoraMenu(this, EditorPort.get(), QueryBuilder, ExplorerPort.get());
    CommandLayer->SetEditor(EditorPort.get());
    CommandLayer->SetQueryBuilder(QueryBuilder);
    CommandLayer->SetTreeExplorer(ExplorerPort.get());
    ComparePort = std::make_unique<TComparePort>(Palvenor1);
    CommandLayer->Compare = ComparePort.get();
    // The explorer's context-menu entries of components that live outside it.
    Palvenor1->RegisterMenuHandler(QStringLiteral("ai.menu_assist"),
                                   [this](const QString &) { ShowAIAssistant(*Palvenor1, SQLEditor1); });
    Palvenor1->RegisterMenuHandler(QStringLiteral("dc.menu_compare"), [this](const QString &) { OnMenuDataCompare(Palvenor1); });
    Palvenor1->RegisterMenuHandler(QStringLiteral("sc.menu_compare"),
                                   [this](const QString &) { ComparePort->SchemaCompare(this); });
    CommandLayer->SetDesigner(DesignerPort.get());
    CommandLayer->ConvertCallback = [this](QObject *s) { ConvertQueryForBrennola(s); };
    // "Gestione DROP" is offered only once the explorer has a drop-objects wizard to open.
    if (Hooks.ShowDropObjectsWizard)
        CommandLayer->DropWizardCallback = [this](QObject *s) { DropManagerHook(s); };
    CommandLayer->NewProjectCallback = [this](QObject *s) { NewProjectHook(s); };
    CommandLayer->ProjectOpenedCallback = [this](QObject *s) { ProjectLoadedHook(s); };
    CommandLayer->ProjectSavedCallback = [this](QObject *s) { ProjectSavedHook(s); };
    // The builder's own project buttons keep the command layer's current project,
    // modified mark and recent list in step with the menu's commands.
    QueryBuilder->Canvas->Services.SaveProjectFile = [this](const QString &path) {
        // Overwrite goes on with the save below. SaveAs hands the whole job to the menu's command,
        // and Stop saves nothing.
        switch (CommandLayer->AskChangedProjectFile(path)) {
        case TVelmoraMenu::TChangedFileAnswer::Overwrite: break;
        case TVelmoraMenu::TChangedFileAnswer::SaveAs: CommandLayer->SaveProjectAs(); return;
        case TVelmoraMenu::TChangedFileAnswer::Stop: return;
        }
        QString error;
        // A failed write returns before the lines below, so the project keeps its old path and its
        // modified mark.
        if (!ExplorerPort->SaveProjectFile(path, &error)) {
            ShowError(this, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.error_prefix")) + error);
            return;
        }
        // The path is set before ProjectSavedHook, which reads it back through Hooks.ProjectPath
        // for the recent list.
        CommandLayer->ProjectFile = path;
        CommandLayer->SetModified(false);
        CommandLayer->UpdateCaption();
        ProjectSavedHook(nullptr);
    };
    QueryBuilder->Canvas->Services.LoadProjectFile = [this](const QString &path) {
        // When the project does not open, the page shown stays as it is.
        if (CommandLayer->OpenProjectFile(path))
            ShowWorkArea(true);
    };
    CommandLayer->AboutCallback = [this](QObject *s) { AboutHook(s); };
    CommandLayer->SignInCallback = [this](QObject *) { SignIn(); };
    CommandMainMenu = CommandLayer->MainMenu;
    RecentFilesItem = CommandLayer->RecentMenu;
    // A modified workspace is offered for saving before the window closes.
    Hooks.Modified = [this] { return CommandLayer->Modified && CommandLayer->CanSaveProject(); };
    Hooks.SaveProject = [this] { return CommandLayer->SaveProject(); };
    Hooks.ConfirmCloseEditor = [this] { return CommandLayer->ConfirmCloseEditor(); };
    Hooks.ConfirmCloseDesigner = [this] { return CommandLayer->ConfirmUnsavedDesign(); };
    Hooks.OpenProjectFile = [this](const QString &p) { return CommandLayer->OpenProjectFile(p); };
    Hooks.ProjectPath = [this] { return CommandLayer->ProjectFile; };
    Hooks.ActivateBuilderPage = [this] { CommandLayer->ActivateBuilderPage(); };
    Hooks.ActivateDesignerPage = [this] { CommandLayer->ActivateDesignerPage(); };
    // A command that switches the menus switches the page with them.
    CommandLayer->ShowPageCallback = [this](int pageMode) {
        // Mode 1 goes to the designer tab. Any other mode only leaves the designer: from tab 1 it
        // goes to 0, while tabs 0 and 2 stay, since the analysis page shares the builder's menus.
        int page = PageControl1->currentIndex();
        if (pageMode == 1)
            page = 1;
        else if (page == 1)
            page = 0;
        ShownPage = page;
        if (page != PageControl1->currentIndex()) {
            // The signal is blocked, because PageControl1Change would call the command layer's
            // page methods again. ShownPage is set above for the same reason: the handler will not
            // do it.
            const QSignalBlocker block(PageControl1);
            PageControl1->setCurrentIndex(page);
        }
    };
    Hooks.SetActionImageIndex = [this](int a, int i) { CommandLayer->SetActionImageIndex(a, i); };
    CommandLayer->ImageList = QList<QIcon>(ImageList1.begin(), ImageList1.end());
    CommandLayer->BuildToolbar(ToolBar1);
    // The start page's "Open" is the menu's load-project command, enabled by the same rule.
    QAction *load = CommandLayer->Action(6);
    // Passes on each later change; the call at the end sets the starting state, as no signal comes
    // if the action's state stays the same.
    connect(load, &QAction::changed, SpeedButton14, [this, load] { SpeedButton14->setEnabled(load->isEnabled()); });
    connect(SpeedButton14, &QToolButton::clicked, this, &TForm3::SpeedButton14Click);
    CommandLayer->UpdateActionStates();
    SpeedButton14->setEnabled(load->isEnabled());
}

// The steps depend on each other: CreateCommandLayer takes the explorer, editor, builder and
// designer port, and step 6 needs the hook that it sets.
void TForm3::FormCreate()
{
    // 1. The language: the callback re-translates the home page, and loading
    //    the saved language already fires it.
    TLanguageManager::Instance()->OnChange = [this](QObject *sender) { LanguageChanged(sender); };
    TLanguageManager::Instance()->LoadFromIni();

    // The explorer and the SQL editor belong to the form itself, so they exist before the rest.
    CreateExplorer();
    // Sets the drop-wizard hook that CreateCommandLayer tests, so it has to come before it.
    CreateEditor();

    // 2. Query builder on BuilderTab(): dialect sdFirebird, WHERE and ORDER BY on.
    CreateQueryBuilder();
    // 3. Schema designer on DesignerTab(); the command layer gives it the explorer's dialect.
    CreateSchemaDesigner();
    // 4. Analytics frame on AnalisysTab().
    CreateAnalyticsFrame();
    // 5. Command layer with this window, the editor, the builder and the explorer;
    //    attach editor, builder and explorer; bind the hooks below and
    //    CommandMainMenu / RecentFilesItem; attach the designer; build ToolBar1.
    CreateCommandLayer();

    // 6. The command layer's actions take the toolbar's images.
    MapActionImages();

    // 7. The home page covers the work area.
    FPages->setCurrentWidget(PHome);

    // 8. Login: a refusal ends the program before any input is handled.
    if (SignInAtStart)
        SignIn();
}

// Shows the login dialog and returns whether the user got in. A refusal sets FTerminated. At start
// the window is not visible yet, so only the flag and the result tell the outcome; later on the
// window is hidden and the program quits.
bool TForm3::SignIn()
{
    if (TVelmoraAuth::Instance()->ShowLoginDialog(false)) {
        CommandLayer->UpdateActionStates();
        return true;
    }
    FTerminated = true;
    // After a sign-out the window is up: it goes without asking, the workspace is already closed.
    if (isVisible()) {
        // Hidden before quitting, because quit may send visible windows a close event, which would
        // raise the questions of ConfirmEnd.
        hide();
        QCoreApplication::quit();
    }
    return false;
}

void TForm3::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // Show events come again whenever the window is hidden and shown, but the set-up in FormShow
    // must run once: a second LinkComponents would replace the adapters in use.
    if (!FShown) {
        // Set first, so a show event during FormShow does not start it again.
        FShown = true;
        FormShow();
    }
}

void TForm3::FormShow()
{
    StyledLists = true;
    ListRecent1->SetStyledTitles(true);
    ListRecent3->SetStyledTitles(StyledLists);
    LBYuotube1->SetStyledTitles(StyledLists);

    // Editor, builder and explorer are linked to each other here once they exist.
    LinkComponents();

    // Setting the index by code does not raise activated, so the dialect is passed on by hand on
    // the next line.
    ComboDialect->setCurrentIndex(0);
    if (const auto d = DialectForComboIndex(ComboDialect->currentIndex()); d && Hooks.SetBuilderDialect)
        Hooks.SetBuilderDialect(*d);

    // The explorer lists the connection files of the user's folder, then those next to the program.
    Palvenor1->ReloadConnections(UserConnectionsFolder());

    // The editor gets 350 and the tabs the rest, but at least 100: a height of 800 gives 450 and
    // 350. At 400 the pair is 100 and 350, which QSplitter then scales to fit.
    FEditorSplit->setSizes({std::max(100, FEditorSplit->height() - 350), 350});

    tblProgetto.SetFields({{QStringLiteral("version"), TMemFieldType::Integer, 0},
                           {QStringLiteral("schema"), TMemFieldType::Blob, 0},
                           {QStringLiteral("Connection"), TMemFieldType::Blob, 0}});
    tblProgetto.Append();
    tblConnessioni.SetFields({{QStringLiteral("NAME"), TMemFieldType::String, 0},
                              {QStringLiteral("PARAMS"), TMemFieldType::Memo, 0}});
    Palvenor1->DataSource = &tblConnessioni;

    if (!FFavouritesWarning.isEmpty()) {
        // The text is copied into the callback and the member cleared, so the warning appears
        // once. The timer lets FormShow finish first.
        const QString text = FFavouritesWarning;
        FFavouritesWarning.clear();
        QTimer::singleShot(0, this, [this, text] { ShowWarning(this, Tr(QStringLiteral("home.favorites")), text); });
    }

    // Started with parameters, the window does not fill the recent, favourites and video lists.
    if (FStartedWithParameters)
        return;
    MRUQV1->SetRadice(RecentFilesItem);
    MRUQV1->Load();
    const TIniFile ini(ProgramIni());
    // Key and channel go in before LoadVideos, which is handed a pointer to this member; the
    // destructor therefore deletes the video list first.
    YuotubeRest1.ApyKey = ini.ReadString(SettingsKeys::VideoSection, SettingsKeys::VideoApiKey, QString()).trimmed();
    YuotubeRest1.Channel = ini.ReadString(SettingsKeys::VideoSection, SettingsKeys::VideoChannel, QString()).trimmed();
    LBYuotube1->LoadVideos(&YuotubeRest1);
    ListRecent3->LoadFromDataSet(&tblPreferiti);
}

// Tells whether the window may close. The project, the design and the editor are asked about in
// turn, and the first refusal stops the rest. A hook that is not set counts as consent, except
// when a save was asked for.
bool TForm3::ConfirmEnd()
{
    if (Hooks.Modified && Hooks.Modified()) {
        const auto answer = AskQuestion(this, windowTitle(), Tr(QStringLiteral("sd.msg.unsaved")),
                                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Closing the box in any other way counts as Cancel. No goes on without saving.
        if (answer != QMessageBox::Yes && answer != QMessageBox::No)
            return false;
        // A cancelled save-as or a failed write keeps the window and its project.
        if (answer == QMessageBox::Yes && !(Hooks.SaveProject && Hooks.SaveProject()))
            return false;
    }
    // The design, text typed in the editor and open transactions are the user's too: only an answer discards them.
    if (Hooks.ConfirmCloseDesigner && !Hooks.ConfirmCloseDesigner())
        return false;
    return !Hooks.ConfirmCloseEditor || Hooks.ConfirmCloseEditor();
}

void TForm3::closeEvent(QCloseEvent *e)
{
    if (ConfirmEnd())
        e->accept();
    else
        e->ignore();
}

bool TForm3::HomeVisible() const
{
    return FPages->currentWidget() == PHome;
}

// ---------------------------------------------------------------- home page handlers

void TForm3::ShowWorkArea(bool showToolBar)
{
    // The home page has no menu bar at first; the window gets it on the first visit to the work
    // area. The test keeps later visits from setting it again.
    if (CommandMainMenu && menuWidget() != CommandMainMenu)
        setMenuBar(CommandMainMenu);
    FPages->setCurrentWidget(PMaster);
    // False leaves the toolbar as it is, so one shown earlier is not hidden.
    if (showToolBar)
        ToolBar1->setVisible(true);
}

// A known kind opens the connection wizard first. The work area comes up in any case, also for a
// kind without a wizard page.
void TForm3::ListBox1NewPrg(QObject *, int index, int)
{
    if (const auto target = WizardTargetForKind(index); target && Hooks.ShowNewConnectionWizardOnPage)
        Hooks.ShowNewConnectionWizardOnPage(target->Page, target->Entry);
    ShowWorkArea(false);
}

void TForm3::Label9Click()
{
    ShowWorkArea(true);
}

void TForm3::SpeedButton14Click()
{
    // A loaded project opens in the work area, as a recent project does.
    if (CommandLayer && CommandLayer->Action(6)->isEnabled() && CommandLayer->LoadProject())
        ShowWorkArea(true);
}

void TForm3::ListRecent1OpenFile(QObject *, const QString &filePath)
{
    // Opening reaches the project's servers while the window goes on: a press on the
    // list meanwhile is refused.
    if (FOpeningRecent)
        return;
    FOpeningRecent = true;
    // The guard clears the flag however the method is left, an exception included; a flag left set
    // would refuse each later press on the list.
    const auto done = qScopeGuard([this] { FOpeningRecent = false; });
    if (Hooks.OpenProjectFile)
        Hooks.OpenProjectFile(filePath);
    // The work area is shown whether or not the project opened.
    ShowWorkArea(true);
}

void TForm3::ListRecent1DeleteItem(QObject *)
{
    MRUQV1->ShowDialog(ListRecent1->currentRow());
}

void TForm3::ListRecent1GetIndexImage(QObject *, QString &templateName, int &indexImage)
{
    // The picture is looked up by the template name of the row; the recent and the favourites list
    // share this handler.
    indexImage = ImageCollectionNewPrg->IndexOf(templateName);
}

void TForm3::PageControl1Change(int index)
{
    // The page hooks below can run ShowPageCallback, which writes ShownPage, so the page to go
    // back to is kept in a local.
    const int before = ShownPage;
    ShownPage = index;
    // The analysis page shares the builder's menus and the editor's own tabs: the
    // designer's script tab leaves first, so the result read is the active tab's.
    if (index == 1) {
        if (Hooks.ActivateDesignerPage)
            Hooks.ActivateDesignerPage();
    } else if (Hooks.ActivateBuilderPage) {
        Hooks.ActivateBuilderPage();
    }
    // The tab has already changed when this runs. From the designer (1) to the analysis (2)
    // without a result, the builder's menus are activated first, the load is refused, and the
    // lines below go back to tab 1 and its menus. Coming from 0, the builder's menus are already
    // the right ones.
    if (index == 2 && (!Hooks.LoadAnalyticsResult || !Hooks.LoadAnalyticsResult())) {
        // Refused: the page shown before comes back with its menus.
        ShowMessage(this, windowTitle(), Tr(QStringLiteral("app.w_active_query")));
        ShownPage = before;
        // Blocked, so that going back does not run this method again.
        const QSignalBlocker block(PageControl1);
        PageControl1->setCurrentIndex(before);
        if (before == 1 && Hooks.ActivateDesignerPage)
            Hooks.ActivateDesignerPage();
    }
}

void TForm3::ComboDialectChange(int index)
{
    if (const auto d = DialectForComboIndex(index); d && Hooks.SetBuilderDialect)
        Hooks.SetBuilderDialect(*d);
}

void TForm3::LanguageChanged(QObject *)
{
    TranslateHome();
    if (!PageControl1)
        return;
    // The tabs are found by their widget, so the texts stay right if the order changes.
    PageControl1->setTabText(PageControl1->indexOf(TabSheet1), Tr(QStringLiteral("app.w_tab_builder")));
    PageControl1->setTabText(PageControl1->indexOf(TabSheet2), Tr(QStringLiteral("app.w_tab_designer")));
    PageControl1->setTabText(PageControl1->indexOf(TabSheet3), Tr(QStringLiteral("app.w_tab_analysis")));
}

void TForm3::TranslateHome()
{
    Label9->setText(Tr(QStringLiteral("home.new_project")));
    Label7->setText(Tr(QStringLiteral("home.open_recent")));
    Label11->setText(Tr(QStringLiteral("home.favorites")));
    Label10->setText(Tr(QStringLiteral("home.video_courses")));
    SpeedButton14->setText(Tr(QStringLiteral("dlg.load_project")));
    SpeedButton14->setToolTip(Tr(QStringLiteral("dlg.load_project")));
}

void TForm3::ConvertQueryForBrennola(QObject *)
{
    // Aliasing may rewrite the statement in the editor, so it runs before the text is read.
    if (Hooks.AutoAliasTables)
        Hooks.AutoAliasTables();
    const QString text = Hooks.EditorText ? Hooks.EditorText() : QString();
    const TBrennoResult r = ConvertQueryText(text);
    if (!r.Converted)
        return;
    TBrennoForm dlg(this);
    dlg.Memo1->setPlainText(r.Lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    dlg.exec();
}

void TForm3::DropManagerHook(QObject *)
{
    if (Hooks.ShowDropObjectsWizard)
        Hooks.ShowDropObjectsWizard();
}

void TForm3::NewProjectHook(QObject *) {}

// A project without a path is kept out of the recent list. This also runs after a save, so a
// project saved under a new name enters the list.
void TForm3::ProjectLoadedHook(QObject *)
{
    const QString path = Hooks.ProjectPath ? Hooks.ProjectPath() : QString();
    if (path.isEmpty())
        return;
    MRUQV1->Add(path, QString(), QString(), QString(), QString());
    if (!MRUQV1->Save())
        ShowError(this, windowTitle(), Tr(QStringLiteral("msg.error_prefix")) + MRUQV1->FileIni);
}

void TForm3::ProjectSavedHook(QObject *sender)
{
    ProjectLoadedHook(sender);
}

void TForm3::AboutHook(QObject *)
{
    TdlgInfo dlg(this);
    // Set before exec, since the dialog reads it when it is shown.
    dlg.CurVersion = PanelUpdate01->CurVersion;
    dlg.exec();
}

void TForm3::MapActionImages()
{
    if (!Hooks.SetActionImageIndex)
        return;
    for (const TActionImage &a : ActionImages())
        Hooks.SetActionImageIndex(a.Action, a.Image);
}

// ---------------------------------------------------------------- favourites

QString TForm3::FavouritesFile()
{
    return JoinPath({SettingsFolder(), QStringLiteral("favorite.cdc")});
}

// Returns the warning to show, or an empty text when there is none. A missing file is no error:
// the table then just stays without rows.
QString TForm3::LoadFavourites()
{
    const QString file = FavouritesFile();
    if (!QFileInfo::exists(file))
        return {};
    TMemTable base;
    QString error;
    if (!base.LoadFromFile(file, &error)) {
        // The program starts with empty favourites; the damaged file is kept for the user.
        const QString kept = DamagedFileName(file);
        // If the rename fails, the message leaves out the new name and the file stays where it
        // was.
        const bool moved = QFile::rename(file, kept);
        return Tr(QStringLiteral("msg.error_prefix")) + file + QStringLiteral("\n") + error +
               (moved ? QStringLiteral("\n-> ") + kept : QString());
    }
    MergeFavourites(base, tblPreferiti);
    // A copy of the table as read; WriteFavourites passes it on so that the merge can tell this
    // window's changes from those another window made to the file.
    FFavouritesRead = tblPreferiti;
    return {};
}

// Returns false after telling the user; the callers then leave the list on screen as it is.
bool TForm3::WriteFavourites()
{
    QString error;
    // Another window on the same settings folder may have changed the file since.
    if (SaveFavouritesMerged(FavouritesFile(), FFavouritesRead, tblPreferiti, &error))
        return true;
    ShowError(this, Tr(QStringLiteral("home.favorites")), FavouritesFile() + QStringLiteral("\n") + error);
    return false;
}

void TForm3::ListRecent1AddPreferiti(QObject *)
{
    if (tblPreferiti.Fields().empty())
        return;
    const QString path = ListRecent1->GetSelectedPath(false);
    // A recent entry whose file is gone is not taken as a favourite.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    const int row = tblPreferiti.Append();
    tblPreferiti.SetValue(row, QStringLiteral("Name"), QFileInfo(path).fileName());
    tblPreferiti.SetValue(row, QStringLiteral("Path"), path);
    tblPreferiti.SetValue(row, QStringLiteral("DBOrg"), ListRecent1->GetSelectedText1());
    tblPreferiti.SetValue(row, QStringLiteral("DriverOrg"), ListRecent1->GetSelectedText2());
    tblPreferiti.SetValue(row, QStringLiteral("DBDest"), ListRecent1->GetSelectedText3());
    tblPreferiti.SetValue(row, QStringLiteral("DriverDest"), ListRecent1->GetSelectedText4());
    if (WriteFavourites())
        TRecentTask::Start(ListRecent3, &tblPreferiti);
}

void TForm3::ListRecent3DeleteItem(QObject *)
{
    const int index = ListRecent3->currentRow();
    const QString path = ListRecent3->GetSelectedPath(false);
    // The row is looked up by path rather than by list position; with nothing selected it is -1
    // and no favourite is deleted.
    const int row = path.isEmpty() ? -1 : tblPreferiti.Locate(QStringLiteral("Path"), path, true);
    if (row >= 0) {
        tblPreferiti.Delete(row);
        if (WriteFavourites())
            TRecentTask::Start(ListRecent3, &tblPreferiti);
    }
    // With 5 entries left, index 3 stays 3 and index 5 falls back to 4, the last one; an empty
    // list gets -1.
    const int n = ListRecent3->count();
    if (index > 0 && index < n)
        ListRecent3->SetItemIndex(index);
    else if (n > 0)
        ListRecent3->SetItemIndex(n - 1);
    else
        ListRecent3->SetItemIndex(-1);
}

} // namespace qv
