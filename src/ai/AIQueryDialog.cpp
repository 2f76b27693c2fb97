#include "ai/AIQueryDialog.h"

#include "ai/AIBuilderQuery.h"
#include "ai/AISettings.h"
#include "i18n/LanguageManager.h"
#include "platform/Dialogs.h"
#include "querybuilder/sql/QuerySql.h"
#include "querybuilder/QueryBuilder.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {
QString Tr(const char *key) { return TLanguageManager::Instance()->Translate(QString::fromLatin1(key)); }
} // namespace

TAIQueryDialog::TAIQueryDialog(TOstrivel &builder, const QString &key, QWidget *parent)
    : QDialog(parent), FBuilder(builder), FKey(key)
{
    setWindowTitle(Tr("dlg.title.ai_query"));
    setSizeGripEnabled(true);
    Http = new TAIHttpPost(this);

    DescriptionBox = new QPlainTextEdit(this);
    DescriptionBox->setMaximumHeight(DescriptionBox->fontMetrics().lineSpacing() * 6);
    ResultBox = new QPlainTextEdit(this);
    ResultBox->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ResultBox->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #141414; color: #80FF80; }"));
    ErrorLabel = new QLabel(this);
    ErrorLabel->setWordWrap(true);
    ErrorLabel->setStyleSheet(QStringLiteral("color: #E05050;"));
    ErrorLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ErrorLabel->hide();
    auto *examples = new QLabel(QStringLiteral("Examples: \"show all customers with unpaid invoices older than 30 days\""
                                               "  |  \"top 10 products by revenue last month\""),
                                this);
    examples->setWordWrap(true);
    examples->setStyleSheet(QStringLiteral("color: #808080;"));

    GenerateButton = new QPushButton(Tr("btn.generate_ai"), this);
    GenerateButton->setDefault(true);
    CancelButton = new QPushButton(Tr("ai.btn_cancel_req"), this);
    CancelButton->setAutoDefault(false);
    CancelButton->hide();
    CopyButton = new QPushButton(Tr("btn.copy_clipboard"), this);
    CopyButton->setAutoDefault(false);
    CloseButton = new QPushButton(Tr(QStringLiteral("btn.close")), this);
    CloseButton->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(GenerateButton);
    buttons->addWidget(CancelButton);
    buttons->addWidget(CopyButton);
    buttons->addStretch(1);
    buttons->addWidget(CloseButton);
    auto *root = new QVBoxLayout(this);
    root->addWidget(new QLabel(Tr("lbl.ai_describe"), this));
    root->addWidget(DescriptionBox);
    root->addWidget(new QLabel(Tr("lbl.ai_result"), this));
    root->addWidget(ResultBox, 1);
    root->addWidget(ErrorLabel);
    root->addWidget(examples);
    root->addLayout(buttons);
    resize(640, 460);

    connect(GenerateButton, &QPushButton::clicked, this, [this] { Generate(); });
    connect(CancelButton, &QPushButton::clicked, Http, &TAIHttpPost::Cancel);
    connect(CopyButton, &QPushButton::clicked, this, [this] { CopyAndClose(); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(Http, &TAIHttpPost::Finished, this, [this](const TAIReply &r) { OnFinished(r); });
}

void TAIQueryDialog::SetRunning(bool on)
{
    GenerateButton->setEnabled(!on);
    CancelButton->setVisible(on);
    DescriptionBox->setReadOnly(on);
}

void TAIQueryDialog::Generate()
{
    if (Http->Running())
        return;
    const QString description = TrimControl(DescriptionBox->toPlainText());
    if (description.isEmpty()) {
        ShowMessage(this, Tr("dlg.title.ai_query"), Tr("msg.need_description"));
        return;
    }
    QString key = !FKey.isEmpty() ? FKey : FBuilder.AIApiKey;
    if (key.isEmpty()) {
        QString typed;
        if (!AskText(this, QStringLiteral("AI Query Generation"), QStringLiteral("Enter Anthropic API key (sk-ant-...):"),
                     typed))
            return;
        typed = typed.trimmed();
        if (typed.isEmpty())
            return;
        FBuilder.AIApiKey = typed;
        key = typed;
    }
    TAISettings settings;
    QString error;
    LoadAISettings(settings, &error);
    FDescription = description;
    FBefore = ResultBox->toPlainText();
    ErrorLabel->hide();
    ResultBox->setPlainText(Tr(QStringLiteral("ai.w_generating")));
    SetRunning(true);
    const QString prompt = BuilderPrompt(BuilderSchemaText(FBuilder.Model, FBuilder.Dialect()), description);
    Http->Start(BuildBuilderAIRequest(key, settings.AnthropicURL, prompt));
}

void TAIQueryDialog::OnFinished(const TAIReply &reply)
{
    SetRunning(false);
    if (reply.Kind != TAIReply::Answer) {
        // A failure is shown as one and never takes the place of a statement.
        ResultBox->setPlainText(FBefore);
        if (reply.Kind == TAIReply::Error) {
            ErrorLabel->setText(reply.Text);
            ErrorLabel->show();
        }
        // A refused key is asked for again at the next generation.
        if (reply.KeyRejected) {
            if (FKey.isEmpty() || FKey == FBuilder.AIApiKey)
                FBuilder.AIApiKey.clear();
            FKey.clear();
        }
        return;
    }
    const QString sql = ExtractSQLFromAnswer(reply.Text);
    ResultBox->setPlainText(sql);
    FBuilder.AddHistoryEntry(sql, QStringLiteral("AI: ") + FDescription.left(40));
}

void TAIQueryDialog::CopyAndClose()
{
    const QString text = ResultBox->toPlainText();
    if (!TrimControl(text).isEmpty() && !Http->Running())
        QGuiApplication::clipboard()->setText(text);
    accept();
}

void TAIQueryDialog::done(int result)
{
    if (Http->Running())
        Http->Cancel();
    QDialog::done(result);
}

void ShowAIQueryDialog(TOstrivel &builder, const QString &key)
{
    TAIQueryDialog dlg(builder, key, builder.window());
    dlg.exec();
}

} // namespace qv
