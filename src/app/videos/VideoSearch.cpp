#include "app/videos/VideoSearch.h"

#include "app/home/HomeListItem.h"
#include "app/HttpFetch.h"
#include "app/videos/JsonToDataSet.h"
#include "platform/MemTable.h"

#include <QImage>
#include <QThread>

namespace qv {

namespace {

bool Fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// The collection belongs to the UI thread; its changes are made there.
void OnCollectionThread(TImageCollection *c, const std::function<void()> &f)
{
    if (QThread::currentThread() == c->thread())
        f();
    else
        QMetaObject::invokeMethod(c, f, Qt::BlockingQueuedConnection);
}

bool Field(const TMemTable &t, const QString &name, QString &out, QString *error)
{
    if (!t.HasField(name) || t.RecordCount() == 0)
        return Fail(error, QStringLiteral("Field '%1' not found").arg(name));
    out = t.AsString(0, name);
    return true;
}

} // namespace

QString TYuotubeRest::SearchAddress() const
{
    return Endpoint + QStringLiteral("/youtube/v3/search") + QStringLiteral("?key=") + ApyKey +
           QStringLiteral("&channelId=") + Channel + QStringLiteral("&part=snippet,id&order=date&maxResults=30");
}

bool TYuotubeRest::Search(QString *error)
{
    // Without a key, a channel or an endpoint there is nothing to ask.
    if (ApyKey.isEmpty() || Channel.isEmpty() || Endpoint.isEmpty())
        return true;
    if (ImageCollection)
        OnCollectionThread(ImageCollection, [c = ImageCollection] { c->Clear(); });

    TMemTable result({{QStringLiteral("videoid"), TMemFieldType::String, 255},
                      {QStringLiteral("title"), TMemFieldType::String, 0},
                      {QStringLiteral("description"), TMemFieldType::String, 0},
                      {QStringLiteral("image"), TMemFieldType::String, 255}});
    TMemTable items, detail, id;
    TJSONtoDataSet itemsReader, detailReader, idReader;
    itemsReader.DataSet = &items;
    itemsReader.StringFieldSize = 0; // the nested JSON texts must stay whole
    itemsReader.RootElement = QStringLiteral("items");
    detailReader.DataSet = &detail;
    detailReader.StringFieldSize = 0;
    idReader.DataSet = &id;
    idReader.StringFieldSize = 255;

    auto cancelled = [this] { return Cancelled.load(); };
    const THttpAnswer answer = HttpGet(SearchAddress(), nullptr, {}, cancelled);
    if (!answer.Transport)
        return Fail(error, answer.Error);
    if (answer.Status != 200)
        return true;
    // Titles and descriptions keep their full text: the body is decoded as declared, UTF-8 by default.
    if (!itemsReader.Active(DecodeBody(answer), error))
        return false;

    for (int r = 0; r < items.RecordCount(); ++r) {
        if (Cancelled)
            return true;
        QString snippet, title, description, thumbnails, def, url, idText;
        if (!items.HasField(QStringLiteral("snippet")) || !items.HasField(QStringLiteral("id")))
            return Fail(error, QStringLiteral("Field 'snippet' not found"));
        snippet = items.AsString(r, QStringLiteral("snippet"));
        idText = items.AsString(r, QStringLiteral("id"));
        if (!detailReader.Active(snippet, error) || !Field(detail, QStringLiteral("title"), title, error) ||
            !Field(detail, QStringLiteral("description"), description, error) ||
            !Field(detail, QStringLiteral("thumbnails"), thumbnails, error) ||
            !detailReader.Active(thumbnails, error) || !Field(detail, QStringLiteral("default"), def, error) ||
            !detailReader.Active(def, error) || !Field(detail, QStringLiteral("url"), url, error))
            return false;
        if (!idReader.Active(idText, error))
            return false;
        if (!id.HasField(QStringLiteral("videoid")) || id.RecordCount() == 0)
            continue; // a channel or playlist result: not a video
        const QString videoId = id.AsString(0, QStringLiteral("videoid"));
        int imageIndex = -1;
        if (ImageCollection) {
            const THttpAnswer thumb = HttpGet(url, nullptr, {}, cancelled);
            if (!thumb.Transport && !thumb.Error.isEmpty() && Cancelled)
                return true;
            if (!thumb.Transport)
                return Fail(error, thumb.Error);
            if (thumb.Status == 200 && !thumb.Body.isEmpty()) {
                QImage img;
                if (!img.loadFromData(thumb.Body, "JPEG"))
                    return Fail(error, QStringLiteral("The thumbnail of '%1' is not a JPEG image").arg(title));
                OnCollectionThread(ImageCollection, [&] { imageIndex = ImageCollection->Add(idText, img); });
            }
        }
        const int row = result.Append({WatchAddress + QStringLiteral("/watch?v=") + videoId, title, description, url});
        if (OnAddnewItem)
            OnAddnewItem(this, result, row, imageIndex);
    }
    if (DataSet)
        *DataSet = result;
    return true;
}

} // namespace qv
