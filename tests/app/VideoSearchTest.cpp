// The video search against a small HTTP server inside the test, with a canned
// answer and a JPEG thumbnail made here.
#include "CannedHttpServer.h"
#include "app/home/HomeListItem.h"
#include "app/videos/VideoList.h"
#include "app/videos/VideoSearch.h"
#include "platform/MemTable.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

using namespace qv;

namespace {

// Makes a 12 x 9 picture, a size the tests can tell from the 2 x 2 placeholder they put into the
// collection. The QBuffer writes straight into data.
QByteArray SmallJpeg()
{
    QImage img(12, 9, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray data;
    QBuffer b(&data);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "JPEG");
    return data;
}

// Mixes Latin, Japanese and an emoji that takes two UTF-16 units, so a wrong decoding anywhere
// between the UTF-8 answer and the list changes the title.
const QString KTitle = QStringLiteral("Größe – 日本語 ✓ 😀");
// 305 characters that become 605 bytes in UTF-8, since each of the 300 accented letters takes two.
// A cut or a mix-up of bytes and characters would show.
const QString KDescription = QString(300, QChar(0x00E9)) + QStringLiteral(" fine");

// Builds an answer of three items: video v1 with a thumbnail, a playlist that the search must
// skip, and video v2 whose thumbnail path has no route. The thumbnail addresses start with base,
// so they lead back to the test's own server.
QByteArray SearchAnswer(const QString &base)
{
    // idJson goes in as a ready JSON object. Title and description are placed between quotes
    // without escaping, so they must contain no quote or backslash. The single arg call fills all
    // four places in one pass, so a percent sign in an argument would not be replaced again.
    auto item = [&](const QString &idJson, const QString &title, const QString &thumb) {
        return QStringLiteral(R"({"kind":"youtube#searchResult","id":%1,"snippet":{"title":"%2","description":"%3",)"
                              R"("thumbnails":{"default":{"url":"%4","width":120}}}})")
            .arg(idJson, title, KDescription, base + thumb);
    };
    const QString json = QStringLiteral(R"({"kind":"youtube#searchListResponse","items":[%1,%2,%3]})")
                             .arg(item(QStringLiteral(R"({"kind":"youtube#video","videoId":"v1"})"), KTitle,
                                       QStringLiteral("/t1.jpg")),
                                  item(QStringLiteral(R"({"kind":"youtube#playlist","playlistId":"p1"})"),
                                       QStringLiteral("a playlist"), QStringLiteral("/t1.jpg")),
                                  item(QStringLiteral(R"({"kind":"youtube#video","videoId":"v2"})"),
                                       QStringLiteral("second"), QStringLiteral("/missing.jpg")));
    return json.toUtf8();
}

// What one OnAddnewItem call delivered, copied out so that it can be checked after the search.
// Image is an index into the image collection, or -1 without a thumbnail.
struct TReported {
    int Row;
    QString Link, Title, Description;
    int Image;
};

} // namespace

TEST(VideoSearch, ParsesAnswerAndThumbnails)
{
    TCannedHttpServer server;
    server.Routes[QStringLiteral("/youtube/v3/search")] = {200, "application/json; charset=UTF-8",
                                                           SearchAnswer(server.Base())};
    server.Routes[QStringLiteral("/t1.jpg")] = {200, "image/jpeg", SmallJpeg()};

    TImageCollection images;
    images.Add(QStringLiteral("old"), QImage(2, 2, QImage::Format_RGB32));
    TMemTable copy;
    TYuotubeRest rest;
    rest.ApyKey = QStringLiteral("KEY1");
    rest.Channel = QStringLiteral("CHAN");
    rest.Endpoint = server.Base();
    rest.WatchAddress = QStringLiteral("https://watch.example");
    rest.ImageCollection = &images;
    rest.DataSet = &copy;
    std::vector<TReported> reported;
    rest.OnAddnewItem = [&](TYuotubeRest *, const TMemTable &t, int row, int image) {
        // By the time of the call the videoid column holds the full watch address and not the bare
        // id, which is why it is stored as Link.
        reported.push_back({row, t.AsString(row, QStringLiteral("videoid")), t.AsString(row, QStringLiteral("title")),
                            t.AsString(row, QStringLiteral("description")), image});
    };
    QString error;
    // The checks below follow without any wait: Search returns only when the rows and thumbnails
    // have been dealt with.
    ASSERT_TRUE(rest.Search(&error)) << error.toStdString();

    ASSERT_GE(server.Requests.size(), 1);
    // The search comes first and the thumbnails after it. The whole string is compared, so the
    // order of the parameters is fixed too.
    EXPECT_EQ(server.Requests.at(0),
              QStringLiteral("/youtube/v3/search?key=KEY1&channelId=CHAN&part=snippet,id&order=date&maxResults=30"));
    ASSERT_EQ(reported.size(), 2u); // the playlist is no video
    EXPECT_EQ(reported[0].Link, QStringLiteral("https://watch.example/watch?v=v1"));
    EXPECT_EQ(reported[0].Title, KTitle);
    EXPECT_EQ(reported[0].Description, KDescription);
    EXPECT_EQ(reported[0].Image, 0);
    // The link is WatchAddress, then "/watch?v=", then the id. v2 is third in the answer but
    // second here, as the playlist takes up no row.
    EXPECT_EQ(reported[1].Link, QStringLiteral("https://watch.example/watch?v=v2"));
    EXPECT_EQ(reported[1].Image, -1); // thumbnail answered 404
    ASSERT_EQ(images.Count(), 1);     // the old image went with the search
    EXPECT_EQ(images.Image(0).size(), QSize(12, 9));
    // The table given as DataSet receives the same two videos, and its image column keeps the
    // thumbnail's address.
    EXPECT_EQ(copy.RecordCount(), 2);
    EXPECT_EQ(copy.AsString(0, QStringLiteral("image")), server.Base() + QStringLiteral("/t1.jpg"));
}

// Takes one object through three cases: settings missing, an error status, and an unreadable body.
// Only the last makes Search return false. The first two return true and list nothing.
TEST(VideoSearch, ErrorStatusAndMissingSettingsListNothing)
{
    TCannedHttpServer server;
    server.Routes[QStringLiteral("/youtube/v3/search")] = {403, "application/json", "{\"error\":{}}"};
    TImageCollection images;
    images.Add(QStringLiteral("old"), QImage(2, 2, QImage::Format_RGB32));
    TYuotubeRest rest;
    rest.Endpoint = server.Base();
    rest.ImageCollection = &images;
    int count = 0;
    rest.OnAddnewItem = [&](TYuotubeRest *, const TMemTable &, int, int) { ++count; };
    EXPECT_TRUE(rest.Search()); // no key: nothing asked, nothing cleared
    EXPECT_TRUE(server.Requests.isEmpty());
    EXPECT_EQ(images.Count(), 1);

    rest.ApyKey = QStringLiteral("K");
    rest.Channel = QStringLiteral("C");
    EXPECT_TRUE(rest.Search());
    EXPECT_EQ(count, 0);
    // Once a search is really sent, the old images go even if it brings nothing. Without a key the
    // count stayed at 1.
    EXPECT_EQ(images.Count(), 0);

    server.Routes[QStringLiteral("/youtube/v3/search")] = {200, "application/json", "not json"};
    QString error;
    // The error text is optional: the calls above pass no pointer, this one does.
    EXPECT_FALSE(rest.Search(&error));
    EXPECT_EQ(error, QStringLiteral("Invalid JSON"));
}

TEST(VideoList, LoadsInTheBackground)
{
    TCannedHttpServer server;
    server.Routes[QStringLiteral("/youtube/v3/search")] = {200, "application/json", SearchAnswer(server.Base())};
    server.Routes[QStringLiteral("/t1.jpg")] = {200, "image/jpeg", SmallJpeg()};
    TImageCollection images;
    TYuotubeRest rest;
    rest.ApyKey = QStringLiteral("K");
    rest.Channel = QStringLiteral("C");
    rest.Endpoint = server.Base();
    rest.WatchAddress = QStringLiteral("https://watch.example");
    rest.ImageCollection = &images;
    // Declared after images and rest, so it is destroyed before them. The background load works on
    // both through plain pointers.
    TLBYuotube list;
    list.ImageCollection = &images;
    list.resize(400, 300);
    list.show();
    // The spy is connected before the load starts, so the signal cannot be missed.
    QSignalSpy loaded(&list, &TLBYuotube::Loaded);
    list.LoadVideos(&rest);
    // A second load asked for while the first runs is refused: one search, each video once.
    EXPECT_TRUE(list.Loading());
    list.LoadVideos(&rest);
    ASSERT_TRUE(loaded.wait(10000));
    // One signal for two LoadVideos calls: the refused one reports nothing of its own.
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(server.Requests.filter(QStringLiteral("/youtube/v3/search")).size(), 1);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.Record(0)->Text1, KTitle);
    EXPECT_EQ(list.Record(0)->ImageIndex, 0);
    EXPECT_EQ(list.Record(1)->ImageIndex, -1);
    EXPECT_EQ(list.MeasureItem(0), 60);
    // A list left with updates off would hold the right rows but no longer repaint.
    EXPECT_TRUE(list.updatesEnabled());
    // rest outlives the list, so a callback still set after the load could reach a list that is
    // gone.
    EXPECT_FALSE(rest.OnAddnewItem);

    QString opened;
    list.OpenLink = [&](const QString &l) { opened = l; };
    list.setCurrentRow(1);
    list.SetItemIndex(1);
    // An item view takes mouse events on its viewport, and visualItemRect is given in the same
    // coordinates.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(1)).center());
    EXPECT_EQ(opened, QStringLiteral("https://watch.example/watch?v=v2"));

    // A list taken down while its load runs stops the search and goes at once.
    auto early = std::make_unique<TLBYuotube>();
    early->ImageCollection = &images;
    // The same rest can be used again because the first load has ended and released it.
    early->LoadVideos(&rest);
    ASSERT_TRUE(early->Loading());
    QElapsedTimer clock;
    clock.start();
    early.reset();
    EXPECT_LT(clock.elapsed(), 3000);
}
