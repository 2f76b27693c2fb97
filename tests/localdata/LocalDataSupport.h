// Helpers of the local data tests: writing fixture bytes and dumping a table
// of an SQLite handle as text with the stored type of every value.
#pragma once

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <sqlite3.h>
#include <string>

namespace qvtest {

inline QString WriteFixture(const QString &name, const QByteArray &bytes)
{
    const QString path = QDir::isAbsolutePath(name) ? name : ScratchDir() + QStringLiteral("/fixtures/") + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
}

// "name TYPE|name TYPE" then one line per row: 12, 1.5, 'text', NULL, x'00ff'.
inline std::string DumpTable(sqlite3 *db, const QString &table)
{
    std::string out;
    sqlite3_stmt *st = nullptr;
    const std::string info = "PRAGMA table_info(\"" + table.toStdString() + "\")";
    if (sqlite3_prepare_v2(db, info.c_str(), -1, &st, nullptr) != SQLITE_OK)
        return "error: " + std::string(sqlite3_errmsg(db));
    bool any = false;
    while (sqlite3_step(st) == SQLITE_ROW) {
        out += std::string(any ? "|" : "") + reinterpret_cast<const char *>(sqlite3_column_text(st, 1)) + " " +
               reinterpret_cast<const char *>(sqlite3_column_text(st, 2));
        any = true;
    }
    sqlite3_finalize(st);
    if (!any)
        return "no table";
    const std::string select = "SELECT * FROM \"" + table.toStdString() + "\" ORDER BY rowid";
    sqlite3_prepare_v2(db, select.c_str(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        out += "\n";
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            if (i)
                out += "|";
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_NULL: out += "NULL"; break;
            case SQLITE_INTEGER: out += std::to_string(sqlite3_column_int64(st, i)); break;
            case SQLITE_FLOAT: out += QString::number(sqlite3_column_double(st, i), 'g', 15).toStdString(); break;
            case SQLITE_BLOB: out += "x'" + QByteArray(static_cast<const char *>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)).toHex().toStdString() + "'"; break;
            default: {
                std::string t = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
                std::string e;
                for (char c : t)
                    e += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
                out += "'" + e + "'";
            }
            }
        }
    }
    sqlite3_finalize(st);
    return out;
}

} // namespace qvtest

#include "explorer/localdata/LocalDataImport.h"
#include "explorer/localdata/TextEncodingDialog.h"
#include "explorer/ExplorerTree.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QTimer>
#include <functional>

namespace qvtest {

// Answers the question how to read a file when it comes: answer picks the
// choice (return false to cancel); a question without an answer is cancelled.
struct TEncodingAnswer {
    std::function<bool(qv::TTextEncodingDialog &)> Answer;
    bool Shown = false;
    // Polled while modal dialogs run; true when it answered the dialog on top.
    bool Poll()
    {
        auto *d = qobject_cast<qv::TTextEncodingDialog *>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return false;
        Shown = true;
        if (Answer && Answer(*d))
            d->accept();
        else
            d->reject();
        return true;
    }
};

// Runs the explorer's import on a table node as a user would: the file dialog
// answers path, choose sets up the mapping dialog (return false to cancel it),
// encoding (optional) answers the question how to read the file, and the
// messages shown come back.
inline QStringList DriveImport(qv::TPalvenor &tree, QTreeWidgetItem *tableNode, const QString &path,
                               const std::function<bool(qv::TImportMappingDialog &)> &choose, bool *dialogShown = nullptr,
                               TEncodingAnswer *encoding = nullptr)
{
    QStringList messages;
    qv::SetDialogHook([&](const qv::TDialogRequest &r) {
        qv::TDialogAnswer a;
        if (r.Kind == qv::TDialogKind::OpenFile)
            a.Text = path;
        else
            messages << r.Text;
        return a;
    });
    bool shown = false;
    QTimer poll;
    TEncodingAnswer noAnswer;
    TEncodingAnswer &question = encoding ? *encoding : noAnswer;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (question.Poll())
            return;
        auto *d = qobject_cast<qv::TImportMappingDialog *>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        shown = true;
        poll.stop();
        if (choose(*d))
            d->accept();
        else
            d->reject();
    });
    poll.start(5);
    tree.ContextNode = tableNode;
    tree.ImportDataIntoTable();
    poll.stop();
    qv::SetDialogHook({});
    if (dialogShown)
        *dialogShown = shown;
    return messages;
}

inline QString ImportDoneText(int imported, int skipped)
{
    return QStringLiteral("Import done.\nImported: %1 rows\nSkipped:  %2 rows").arg(imported).arg(skipped);
}

} // namespace qvtest
