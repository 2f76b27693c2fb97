// The video search client: asks the video search API for the latest videos
// of one channel, builds a table of them, downloads each thumbnail and
// reports every video. Runs synchronously on the calling (worker) thread.
#pragma once

#include <QString>
#include <atomic>
#include <functional>

namespace qv {

class TImageCollection;
class TMemTable;

class TYuotubeRest {
public:
    // table is positioned on row; imageIndex is the video's thumbnail in the collection, -1 for none.
    using TOnAddnewItem = std::function<void(TYuotubeRest *sender, const TMemTable &table, int row, int imageIndex)>;

    QString ApyKey;
    QString Channel;
    // A template of the search address with "{key}" and "{channelId}"; the search does not read it.
    QString URL;
    // Scheme and host of the search API, and of the site on which videos are watched.
    QString Endpoint;
    QString WatchAddress;
    TMemTable *DataSet = nullptr;
    TImageCollection *ImageCollection = nullptr;
    TOnAddnewItem OnAddnewItem;
    std::atomic<bool> Cancelled{false};

    // The search address sent for the current settings.
    QString SearchAddress() const;
    // False with the reason when a transfer or the answer failed; a search that
    // is not configured, or answered with an error status, lists nothing and succeeds.
    bool Search(QString *error = nullptr);
};

} // namespace qv
