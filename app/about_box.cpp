/*
 * Builds a fixed-size about dialog with the program icon beside a column holding the application
 * title and a short description, and a default OK button below that accepts. The title uses the
 * label's own font, made 1.4 times larger and bold, so a 9-point default gives 12.6 points.
 */
#include "app/about_box.h"

#include "app/workflow_controller.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace trelvio {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("ProgramIcon"));
    picture->setPixmap(QIcon(QStringLiteral(":/trelvio.svg")).pixmap(64, 64));
    auto* name = new QLabel(WorkflowController::applicationTitle(), this);
    name->setObjectName(QStringLiteral("ProductName"));
    QFont big = name->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    name->setFont(big);
    auto* text = new QLabel(QString::fromUtf8("Raporty z pomiarów GNSS i tachimetrycznych\nz plików RW5, Landstar CSV i X-PAD."), this);
    text->setObjectName(QStringLiteral("Comments"));
    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(text);
    row->addWidget(picture);
    row->addLayout(texts);
    layout->addLayout(row);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignRight);
    // The size hint is taken after every widget and layout is added, and fixing the dialog at it
    // means the dialog cannot be resized and needs no resize call.
    setFixedSize(sizeHint());
}

} // namespace trelvio
