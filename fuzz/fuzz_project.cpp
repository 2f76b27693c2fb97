// Workspace project files of any bytes, both forms: the reader and the look
// behind --inspect-project. What the reader opens the inspector shows too, and
// it comes back the same once written again.
#include "FuzzSupport.h"
#include "project/ProjectFile.h"
#include "project/ProjectInspect.h"

using namespace qv;

namespace {

// The document with every connection's parameters taken out: secrets are
// encrypted with a fresh initialisation vector on every write.
QString WithoutParams(TWorkspaceProject p)
{
    for (TProjectConnection &c : p.Connections)
        c.Params.clear();
    QString json, error;
    BuildProjectJson(p, &json, &error);
    return json;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TWorkspaceProject project;
    QString error;
    QStringList warnings;
    TProjectForm form = TProjectForm::Text;
    const bool read = ParseProjectBytes(bytes, &project, &error, &warnings, &form);
    if (!read && error.isEmpty())
        qvfuzz::Fail("a refused project without a reason");
    QString shown, why;
    const bool inspected = InspectProjectBytes(bytes, &shown, &why);
    if (!inspected && why.isEmpty())
        qvfuzz::Fail("a refused inspection without a reason");
    if (read && !inspected)
        qvfuzz::Fail("the inspector refuses a project the reader opens", why);
    if (!read)
        return 0;

    // Written in the form it came in and read again: the same workspace.
    QString json;
    if (!BuildProjectJson(project, &json, &error))
        return 0; // a parameter that does not encrypt: the save fails as a whole
    TWorkspaceProject back;
    QByteArray again = ProjectTextFileBytes(json);
    if (!ParseProjectBytes(again, &back, &error))
        qvfuzz::Fail("a written project does not read back", error + QLatin1Char('\n') + json);
    for (size_t i = 0; i < project.Connections.size(); ++i)
        if (i >= back.Connections.size() || back.Connections[i].Params != project.Connections[i].Params)
            qvfuzz::Fail("a connection's parameters change on the way", json);
    if (WithoutParams(back) != WithoutParams(project))
        qvfuzz::Fail("a written project reads back otherwise", json);
    return 0;
}
