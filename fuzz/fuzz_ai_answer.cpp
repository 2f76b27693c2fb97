// AI service answers of any bytes under an HTTP status picked by the first
// byte: an answer, or an error with a text for the user, never nothing; the
// statement offered to the editor is cut out of any answer.
#include "FuzzSupport.h"
#include "ai/AIProvider.h"

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const int Statuses[] = {200, 201, 204, 400, 401, 403, 429, 500};
    const int status = Statuses[qvfuzz::TakeByte(data, size) % 8];
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    const TAIReply reply = ReadAIAnswer(body, status);
    if (reply.Kind == TAIReply::Error && reply.Text.isEmpty())
        qvfuzz::Fail("an error without a text");
    if (reply.Kind == TAIReply::Answer && status >= 400)
        qvfuzz::Fail("an HTTP error taken for an answer");
    const QString sql = ExtractSQLFromAnswer(reply.Text);
    for (int action = caGenerate; action <= caChat; ++action)
        (void)OffersSQL(action, reply.Text);
    (void)sql;
    return 0;
}
