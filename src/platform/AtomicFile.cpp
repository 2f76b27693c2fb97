#include "platform/AtomicFile.h"

#include <QSaveFile>

namespace qv {

bool WriteFileAtomically(const QString &path, const QByteArray &data, QString *error, QFileDevice::Permissions permissions)
{
    QSaveFile f(path);
    const auto fail = [&] {
        if (error)
            *error = f.errorString();
        return false; // the destructor removes the temporary file
    };
    // Unbuffered: a buffered save file commits even when its last flush failed,
    // leaving a short or empty file, and a short write sets no error. Each write
    // here reaches the file at once, and the rest is written again until the
    // system names its reason.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail();
    if (permissions && !f.setPermissions(permissions))
        return fail();
    for (qint64 done = 0; done < data.size();) {
        const qint64 n = f.write(data.constData() + done, data.size() - done);
        if (n <= 0)
            return fail();
        done += n;
    }
    return f.commit() || fail();
}

} // namespace qv
