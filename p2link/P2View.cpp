#include "p2link/P2View.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QToolButton>

#include <algorithm>
#include <span>
#include <utility>

#include "platform/BevelButton.h"
#include "platform/Listbox.h"
#include "platform/UiQueue.h"
#include "support/vxsr.h"

namespace {

std::atomic<P2View*> instance{nullptr};

constexpr QSize designSize{544, 365};
constexpr QSize smallestSize{64, 64};
constexpr QSize largestSize{32000, 32000};

// The edges of the window to which a control keeps its design-time distance.
enum Lock : unsigned { LockLeft = 1, LockTop = 2, LockRight = 4, LockBottom = 8 };

struct Placement {
    QRect rect; // in the design-time window
    unsigned locks;
};

constexpr Placement p2listPlace{{19, 14, 505, 301}, LockLeft | LockTop | LockRight | LockBottom};
constexpr Placement closePlace{{451, 327, 60, 22}, LockRight | LockBottom};
constexpr Placement clearPlace{{362, 327, 60, 22}, LockRight | LockBottom};
constexpr Placement pausePlace{{22, 330, 100, 20}, LockLeft | LockTop};

struct Span {
    int start;
    int length;
};

// One axis: locked to both edges the control stretches, locked to the far edge only it moves
// with it, otherwise it stays where it was put.
Span lockedSpan(Span design, int designExtent, int extent, bool nearLock, bool farLock)
{
    const int farDistance = designExtent - design.start - design.length;
    if (nearLock && farLock)
        return {design.start, std::max(0, extent - design.start - farDistance)};
    if (farLock)
        return {extent - farDistance - design.length, design.length};
    return design;
}

QRect lockedRect(const Placement& place, QSize size)
{
    const Span x = lockedSpan({place.rect.x(), place.rect.width()}, designSize.width(),
                              size.width(), place.locks & LockLeft, place.locks & LockRight);
    const Span y = lockedSpan({place.rect.y(), place.rect.height()}, designSize.height(),
                              size.height(), place.locks & LockTop, place.locks & LockBottom);
    return {x.start, y.start, x.length, y.length};
}

QToolButton* bevelButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new platform::BevelButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    return button;
}

// Each byte as two hex digits and a blank, behind prefix.
template <typename Bytes>
QString hexRow(const QString& prefix, const Bytes& bytes)
{
    QString text = prefix;
    text.reserve(prefix.size() + 3 * static_cast<qsizetype>(std::size(bytes)));
    for (const auto byte : bytes) {
        text += vxsr::byte2hex(static_cast<std::uint8_t>(byte));
        text += QLatin1Char(' ');
    }
    return text;
}

} // namespace

P2View& P2View::p2view()
{
    if (!instance.load())
        new P2View();
    return *instance.load();
}

P2View* P2View::made()
{
    return instance.load();
}

void P2View::release()
{
    delete instance.load();
}

P2View::P2View()
{
    // The accessor already gives this window while it is being built.
    instance.store(this);
    setObjectName(QStringLiteral("p2view"));
    Layout();
    CreateControls();
    // Visible from the start, as designed.
    show();
}

P2View::~P2View()
{
    instance.store(nullptr);
}

// A resizable document window with a minimise button and no close box.
void P2View::Layout()
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint);
    // Hiding this window must never end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(designSize);
    setMinimumSize(smallestSize);
    setMaximumSize(largestSize);
    setWindowTitle(QStringLiteral("P2 Communications View"));
}

void P2View::CreateControls()
{
    p2list_ = new platform::Listbox(this);
    p2list_->setObjectName(QStringLiteral("p2list"));
    BevelButton1_ = bevelButton(this, "BevelButton1", QStringLiteral("Close"));
    BevelButton2_ = bevelButton(this, "BevelButton2", QStringLiteral("Clear"));
    pf_ = new QCheckBox(QStringLiteral("Pause"), this);
    pf_->setObjectName(QStringLiteral("pf"));
    placeControls();
    connect(BevelButton1_, &QToolButton::clicked, this, &P2View::BevelButton1_Action);
    connect(BevelButton2_, &QToolButton::clicked, this, &P2View::BevelButton2_Action);
    connect(pf_, &QCheckBox::toggled, this, [this](bool on) { paused_.store(on); });
}

void P2View::placeControls()
{
    p2list_->setGeometry(lockedRect(p2listPlace, size()));
    BevelButton1_->setGeometry(lockedRect(closePlace, size()));
    BevelButton2_->setGeometry(lockedRect(clearPlace, size()));
    pf_->setGeometry(lockedRect(pausePlace, size()));
}

void P2View::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (p2list_)
        placeControls();
}

void P2View::Disp_string(const std::string& s)
{
    Disp_mb(s);
}

void P2View::Disp_mb(std::string_view block)
{
    addRow(hexRow(QString(), block));
}

void P2View::Disp_array(const rxframe& a, const QString& prefix)
{
    const std::size_t length = (a[0] & 0x0Fu) + 3u;
    addRow(hexRow(prefix, std::span<const std::uint8_t>(a.data(), length)));
}

void P2View::addRow(QString text)
{
    // Pause is read once the row is complete; a dropped row is gone for good.
    if (paused_.load())
        return;
    // The row goes to whatever view is there when it arrives: none once the view is released.
    platform::UiQueue::post([row = std::move(text)] {
        if (P2View* view = made())
            view->p2list_->InsertRowTop(row);
    });
}

void P2View::Clearall()
{
    // Rows finished before the Clear, still on their way from another thread, go too.
    platform::UiQueue::drain();
    p2list_->DeleteAllRows();
}

void P2View::Showhide()
{
    setVisible(!isVisible());
}

void P2View::BevelButton1_Action()
{
    p2view().hide();
}

void P2View::BevelButton2_Action()
{
    Clearall();
}

void P2View::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    visible_.store(isVisible());
}

void P2View::closeEvent(QCloseEvent* event)
{
    event->ignore();
    p2view().hide();
}

void P2View::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    visible_.store(isVisible());
}

void P2View::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    visible_.store(isVisible());
}
