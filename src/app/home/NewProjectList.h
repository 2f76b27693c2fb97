// The new-project list of the home page: owner-drawn cards (image, bold title,
// detail line, help link) whose double click asks the owner to start a project.
#pragma once

#include "app/home/HomeListBox.h"
#include "app/home/HomeListItem.h"

#include <QRect>
#include <functional>
#include <map>
#include <memory>

class QComboBox;

namespace qv {

class TMemTable;

class TListNewProject : public THomeListBox {
    Q_OBJECT
public:
    enum class TypeDrawing { tessaroid = 0, brimel = 1, vue = 2 };
    using TOnClickNewPrg = std::function<void(QObject *sender, int index, int indexDest)>;
    using TOnClickNewT = std::function<void(QObject *sender, const QString &sTemplate)>;
    using TNotifyEvent = std::function<void(QObject *sender)>;

    explicit TListNewProject(QWidget *parent = nullptr);
    ~TListNewProject() override;

    TOnClickNewPrg OnNewPrg;
    TOnClickNewT OnNewT;
    TNotifyEvent OnClickTemplate;
    TNotifyEvent OnComplete;
    TImageCollection *ImageList = nullptr;
    bool Template = false;
    TypeDrawing Drawing = TypeDrawing::tessaroid;

    void AddProject(int imageIndex, const QString &caption, const QString &path, const QString &framework,
                    const QString &copyRight, const QString &categoria, const QString &link, int indexDest,
                    bool enabled);
    void Clear();
    void FillFromTemplates(int category);
    // Takes ownership of the template table.
    void SetTemplateDataSet(std::unique_ptr<TMemTable> table);
    TMemTable *TemplateDataSet() const { return FTemplateDataSet.get(); }
    // Record number (0-based) the template table is positioned on.
    int TemplateRecNo() const { return FTemplateRecNo; }
    void SetComboFilter(QComboBox *combo);
    QComboBox *ComboFilter() const { return FComboFilter; }
    void ComboFilterChange(QObject *sender);
    void TemplateClick(QObject *sender);
    // Loads the template table into the cards with preview images (the template task's body).
    void LoadTemplates();

    const THomeListItem *Record(int index) const;

    int MeasureItem(int index) const override;
    void DrawItem(QPainter &p, int index, const QRect &rect, TOwnerDrawState state) override;

    // Handles a double click on the selected card.
    void DoubleClickSelected();
    // The opener of help links; the desktop's by default, replaceable by tests.
    std::function<void(const QString &)> OpenLink;

    // Card geometry.
    static int CardHeight(TypeDrawing d, int itemHeight);
    static int ImageSize(TypeDrawing d, int cardHeight);
    static int TextLeft(TypeDrawing d, int left, int imageSize);
    static QRect PreviewRect(int x, int y, int s);
    static QString CategoryName(const QString &number);
    static const QStringList &CategoryNames();

protected:
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    // Enter on the selected card starts it as a double click does, so the home page works without a mouse.
    void keyPressEvent(QKeyEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    void DrawItemImage(QPainter &p, const QRect &r, int s, int imageIndex);
    int LinkAt(const QPoint &pos, bool requireOpenable) const;

    std::map<int, THomeListItem> FItems;
    std::unique_ptr<TMemTable> FTemplateDataSet;
    int FTemplateRecNo = 0;
    QComboBox *FComboFilter = nullptr;
};

// Loads a list's template table with its previews; its body changes the list,
// so whoever schedules it hands it to the UI thread.
class TTemplateTask {
public:
    explicit TTemplateTask(TListNewProject *list) : List(list) {}
    void Invoke()
    {
        if (List)
            List->LoadTemplates();
    }
    TListNewProject *List;
};

} // namespace qv
