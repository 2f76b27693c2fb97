/*
 * Lets the user open or remove recent projects and choose whether the list appears at start. Paths
 * come from the settings file, detail texts from the MRU component, so IniFile, MRU, MaxFile and
 * SelectIndex must be set before the first show. Removal goes through the component, which
 * rewrites the file, and the list is then read from it again. Each way of closing passes through
 * done, which stores the checkbox.
 */
#include "i18n/LanguageManager.h"
#include "app/recent/RecentProjectsDialog.h"

#include "app/home/RecentProjectList.h"
#include "app/recent/RecentFiles.h"
#include "platform/IniFile.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QToolButton>

namespace qv {

namespace {

// The fixed design's size is a floor: a longer text (another language, another font)
// widens the widget, and the layout never squeezes it below what its text needs.
void AtLeast(QWidget *w, int width, int height)
{
    // The larger of floor and hint is taken for each dimension, so text and font must already be
    // set.
    w->setMinimumSize(QSize(width, height).expandedTo(w->sizeHint()));
}

} // namespace

TMRUDLG::TMRUDLG(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(Tr(QStringLiteral("app.w_recent_title")));
    // Laid out by Qt layouts; the fixed design's sizes are minimum sizes.
    setMinimumSize(476, 546);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    setFont(f);

    ListRecent1 = new TListRecent(this);
    ListRecent1->setMinimumSize(400, 447);
    ListRecent1->EnablePreferiti = true;
    // The list reports back through plain callbacks rather than signals; they capture this dialog,
    // which is also the list's parent.
    ListRecent1->OpenFile = [this](QObject *s, const QString &p) { ListRecent1OpenFile(s, p); };
    ListRecent1->OnDeleteItem = [this](QObject *) { DeleteSelected(); };

    sbDeleteRegola = new QToolButton(this);
    sbDeleteRegola->setMinimumSize(34, 33);
    sbDeleteRegola->setToolTip(Tr(QStringLiteral("app.w_recent_delete")));
    sbDeleteRegola->setIcon(QIcon(QStringLiteral(":/app/delete.svg")));
    sbDeleteRegola->setIconSize(QSize(22, 22));
    sbDeleteRegola->setAutoRaise(true);
    connect(sbDeleteRegola, &QToolButton::clicked, this, &TMRUDLG::DeleteSelected);

    CheckBox1 = new QCheckBox(Tr(QStringLiteral("app.w_recent_hide")), this);
    AtLeast(CheckBox1, 245, 17);

    Annulla = new QPushButton(Tr(QStringLiteral("btn.close")), this);
    AtLeast(Annulla, 109, 25);
    connect(Annulla, &QPushButton::clicked, this, &QDialog::reject);

    Apri = new QPushButton(Tr(QStringLiteral("app.w_open")), this);
    AtLeast(Apri, 109, 25);
    connect(Apri, &QPushButton::clicked, this, &TMRUDLG::ApriClick);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(13, 16, 23, 15);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(8);
    grid->addWidget(ListRecent1, 0, 0);
    grid->addWidget(sbDeleteRegola, 0, 1, Qt::AlignTop);
    grid->addWidget(CheckBox1, 1, 0, 1, 2, Qt::AlignLeft);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 10, 0, 0);
    buttons->setSpacing(6);
    buttons->addStretch(1);
    buttons->addWidget(Annulla);
    buttons->addWidget(Apri);
    grid->addLayout(buttons, 2, 0, 1, 2);
    // Row 0 and column 0 take the extra space, so the list grows while the buttons keep their
    // height.
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 1);
}

TMRUDLG::~TMRUDLG() = default;

void TMRUDLG::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A dialog can get further show events, for instance after being minimised; the guard keeps
    // those from loading again and moving the selection.
    if (FShown)
        return;
    FShown = true;
    // The images are borrowed from the home list, not copied.
    if (MRU && MRU->ListaRecenti())
        ListRecent1->ImageList = MRU->ListaRecenti()->ImageList;
    LoadList(false);
}

void TMRUDLG::LoadList(bool clear)
{
    TIniFile ini(IniFile);
    // SeenPaths must be emptied along with the list, or the reload would skip the paths already
    // shown.
    if (clear) {
        ListRecent1->Clear();
        SeenPaths.clear();
    }
    ListRecent1->setUpdatesEnabled(false);
    // Each entry is put on top of the one before, so counting down leaves key 1 first: keys 1 A, 2
    // B, 3 C are added as C, B, A and read A, B, C. For a repeated path the higher key is kept.
    for (int k = MaxFile; k >= 1; --k) {
        const QString value = ini.ReadString(QStringLiteral("MRUList"), QString::number(k), QString());
        const QString path = TMRUQV::ParseValue(value).Path;
        if (path.isEmpty() || SeenPaths.contains(path))
            continue;
        SeenPaths.append(path);
        // A path unknown to the component is still listed, with empty detail texts.
        const THomeListItem *e = MRU ? MRU->FindEntry(path) : nullptr;
        ListRecent1->AddItemAtTop(path, e ? e->Text1 : QString(), e ? e->Text2 : QString(),
                                  e ? e->Text3 : QString(), e ? e->Text4 : QString(), QFileInfo::exists(path));
    }
    // The box is the reverse of the stored value: OpenRecent false, also the default for a missing
    // key, shows it ticked. FormClose reverses it again.
    CheckBox1->setChecked(!ini.ReadBool(QStringLiteral("Main"), QStringLiteral("OpenRecent"), false));
    ListRecent1->setUpdatesEnabled(true);
    if (SelectIndex >= 0)
        ListRecent1->SetItemIndex(SelectIndex);
}

void TMRUDLG::ApriClick()
{
    ListRecent1->OpenSelected();
}

void TMRUDLG::ListRecent1OpenFile(QObject *, const QString &filePath)
{
    // Without a handler nothing can open the file, so the dialog stays as it is.
    if (!MRU || !MRU->OnClickItemFile)
        return;
    MRU->OnClickItemFile(MRU, filePath);
    accept();
}

void TMRUDLG::DeleteSelected()
{
    // The row is remembered because LoadList empties the list and with it the selection.
    const int i = ListRecent1->currentRow();
    if (i < 0)
        return;
    // Entries whose file is missing are included, so they can be removed as well.
    const QString path = ListRecent1->GetSelectedPath(true);
    // Must come before LoadList, which reads the paths from the file that Delete rewrites.
    if (MRU)
        MRU->Delete(path);
    LoadList(true);
    // The entry that moved up into the row is selected, or the new last one: deleting row 4 of
    // five selects row 3. This overrides the SelectIndex applied by LoadList.
    if (i < ListRecent1->count())
        ListRecent1->SetItemIndex(i);
    else if (ListRecent1->count() > 0)
        ListRecent1->SetItemIndex(ListRecent1->count() - 1);
    else
        ListRecent1->SetItemIndex(-1);
}

void TMRUDLG::FormClose()
{
    if (IniFile.isEmpty())
        return;
    TIniFile ini(IniFile);
    ini.WriteBool(QStringLiteral("Main"), QStringLiteral("OpenRecent"), !CheckBox1->isChecked());
}

void TMRUDLG::done(int r)
{
    // QDialog sends accept, reject, Escape and the window's close button through done, so the
    // checkbox is stored even when the user leaves without opening a project.
    FormClose();
    QDialog::done(r);
}

} // namespace qv
