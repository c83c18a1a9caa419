#include "ui/design/PatternOptionsFrame.h"

#include "catalogue/SizeTypeCatalogue.h"
#include "patterns/Pattern.h"
#include "patterns/PictureFile.h"
#include "platform/Errors.h"
#include "platform/MessageBoxes.h"
#include "platform/Picture.h"
#include "platform/Units.h"
#include "settings/LanguageStrings.h"
#include "ui/common/Captions.h"
#include "ui/common/PictureBox.h"

#include <QBoxLayout>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cmath>

namespace {

enum TNodeKind { nkPath = 0, nkSizeType = 1, nkPatternType = 2 };
constexpr int kKindRole = Qt::UserRole;
constexpr int kObjectRole = Qt::UserRole + 1;

// A tree node; siblings sort by caption in the user's locale, as the catalogue's captions are
// written in the user's language.
class TNode : public QTreeWidgetItem {
public:
    TNode(const QString &caption, TNodeKind kind, void *object) {
        setText(0, caption);
        setData(0, kKindRole, static_cast<int>(kind));
        setData(0, kObjectRole, QVariant::fromValue(object));
    }
    bool operator<(const QTreeWidgetItem &other) const override {
        return QString::localeAwareCompare(text(0), other.text(0)) < 0;
    }
};

void *ObjectOf(const QTreeWidgetItem *node, TNodeKind kind) {
    if (!node || node->data(0, kKindRole).toInt() != kind) return nullptr;
    return node->data(0, kObjectRole).value<void *>();
}

int DepthOf(const QTreeWidgetItem *node) {
    int depth = 0;
    for (const QTreeWidgetItem *p = node->parent(); p; p = p->parent()) ++depth;
    return depth;
}

// A page drawn as an outline with a folded corner, upright or on its side.
QPixmap OrientationPicture(bool landscape) {
    const QSize page = landscape ? QSize(30, 22) : QSize(22, 30);
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF((32 - page.width()) / 2.0 + 0.5, (32 - page.height()) / 2.0 + 0.5), QSizeF(page));
    const double fold = 6;
    const QPointF outline[] = {r.topLeft(), r.topRight() - QPointF(fold, 0), r.topRight() + QPointF(0, fold),
                               r.bottomRight(), r.bottomLeft()};
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawPolygon(outline, 5);
    painter.drawPolyline(QPolygonF(
        {r.topRight() - QPointF(fold, 0), r.topRight() + QPointF(-fold, fold), r.topRight() + QPointF(0, fold)}));
    // Lines of text across the page show which way it is read.
    painter.setPen(QPen(Qt::gray, 1));
    for (double y = r.top() + fold + 4; y < r.bottom() - 3; y += 4)
        painter.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
    return pixmap;
}

int RoundPixels(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

TPatternOptionsFrame::TPatternOptionsFrame(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PatternOptionsFrame"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    TreeView = new QTreeWidget(this);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    TreeView->setColumnCount(1);
    TreeView->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    top->addWidget(TreeView, 1);
    Panel2 = TPictureBox::InPanel(this, "Panel2", "Image", false, QMargins(7, 5, 7, 5), Image);
    top->addWidget(Panel2, 1);
    layout->addLayout(top, 1);

    auto *bottom = new QHBoxLayout;
    gbSize = new QGroupBox(this);
    gbSize->setObjectName(QStringLiteral("gbSize"));
    auto *sizes = new QGridLayout(gbSize);
    const auto sizeField = [this](const char *name) {
        auto *field = new QDoubleSpinBox(gbSize);
        field->setObjectName(QLatin1String(name));
        field->setDecimals(2);
        // A value beyond is brought to the nearest bound.
        field->setRange(1, 1000);
        field->setValue(1);
        field->setEnabled(false);
        return field;
    };
    lWidth = new QLabel(gbSize);
    lWidth->setObjectName(QStringLiteral("lWidth"));
    lHeight = new QLabel(gbSize);
    lHeight->setObjectName(QStringLiteral("lHeight"));
    seWidth = sizeField("seWidth");
    seHeight = sizeField("seHeight");
    lWidth->setBuddy(seWidth);
    lHeight->setBuddy(seHeight);
    sizes->addWidget(lWidth, 0, 0);
    sizes->addWidget(seWidth, 0, 1);
    sizes->addWidget(lHeight, 1, 0);
    sizes->addWidget(seHeight, 1, 1);
    bottom->addWidget(gbSize, 1);

    gbOrientation = new QGroupBox(this);
    gbOrientation->setObjectName(QStringLiteral("gbOrientation"));
    auto *orientation = new QGridLayout(gbOrientation);
    rbPortrait = new QRadioButton(gbOrientation);
    rbPortrait->setObjectName(QStringLiteral("rbPortrait"));
    rbPortrait->setChecked(true);
    rbLandscape = new QRadioButton(gbOrientation);
    rbLandscape->setObjectName(QStringLiteral("rbLandscape"));
    PortraitImage = new QLabel(gbOrientation);
    PortraitImage->setObjectName(QStringLiteral("PortraitImage"));
    PortraitImage->setPixmap(OrientationPicture(false));
    LandscapeImage = new QLabel(gbOrientation);
    LandscapeImage->setObjectName(QStringLiteral("LandscapeImage"));
    LandscapeImage->setPixmap(OrientationPicture(true));
    orientation->addWidget(rbPortrait, 0, 0);
    orientation->addWidget(rbLandscape, 1, 0);
    orientation->addWidget(PortraitImage, 0, 1, 2, 1, Qt::AlignCenter);
    orientation->addWidget(LandscapeImage, 0, 1, 2, 1, Qt::AlignCenter);
    bottom->addWidget(gbOrientation, 1);
    layout->addLayout(bottom);
    gbSize->hide();
    gbOrientation->hide();
    UpdateOrientPicture();

    connect(TreeView, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *node) { Handle([this, node] { TreeViewChange(node); }); });
    connect(TreeView, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *node) { TreeViewExpanded(node); });
    connect(TreeView, &QTreeWidget::itemDoubleClicked, this, &TPatternOptionsFrame::NodeDoubleClicked);
    // The keyboard works in the tree when the frame is given the focus.
    setFocusProxy(TreeView);
    connect(rbPortrait, &QRadioButton::clicked, this, [this] { Handle([this] { OrientationClicked(); }); });
    connect(rbLandscape, &QRadioButton::clicked, this, [this] { Handle([this] { OrientationClicked(); }); });
    connect(seWidth, &QDoubleSpinBox::valueChanged, this, [this] { Handle([this] { SizeChanged(true); }); });
    connect(seHeight, &QDoubleSpinBox::valueChanged, this, [this] { Handle([this] { SizeChanged(false); }); });
}

template <class F> void TPatternOptionsFrame::Handle(F &&handler) {
    try {
        handler();
    } catch (const std::exception &e) {
        MessageDlg(ErrorMessage(e), TMsgDlgType::mtError, mbOK);
    }
}

void TPatternOptionsFrame::SetCaptions() {
    ApplyCaptions(this, {
                            {"rbPortrait", "rsPortrait"},
                            {"rbLandscape", "rsLandscape"},
                            {"gbOrientation", "rsOrientation"},
                            {"gbSize", "rsPatternSize"},
                            {"lHeight", "rsHeight"},
                            {"lWidth", "rsWidth"},
                        });
}

void TPatternOptionsFrame::ShowSizeWithoutOrientation() {
    gbSize->setVisible(true);
    PortraitImage->setVisible(false);
    LandscapeImage->setVisible(false);
}

TPatternSizeType *TPatternOptionsFrame::SizeTypeOf(const QTreeWidgetItem *node) {
    return static_cast<TPatternSizeType *>(ObjectOf(node, nkSizeType));
}

TPatternType *TPatternOptionsFrame::PatternTypeOf(const QTreeWidgetItem *node) {
    return static_cast<TPatternType *>(ObjectOf(node, nkPatternType));
}

bool TPatternOptionsFrame::LeafSelected() const {
    const QTreeWidgetItem *node = TreeView->currentItem();
    return node && node->childCount() == 0;
}

const QImage &TPatternOptionsFrame::Picture() const { return Image->Picture(); }

bool TPatternOptionsFrame::UserDesignSelected() const {
    const TPatternType *type = PatternTypeOf(TreeView->currentItem());
    return type && type->Name == QLatin1String("ptUser");
}

// --- binding and the tree -----------------------------------------------------------------------

void TPatternOptionsFrame::BindRecord(TPatternRecord &record) {
    const QScopedValueRollback selecting(selecting_, true);
    selectOnExpand_ = true;
    record_ = &record;
    SetCaptions();
    if (record.SizeType && record.SizeType->IsUser()) {
        userWidth_ = record.Width;
        userHeight_ = record.Height;
    } else {
        userWidth_ = userHeight_ = 0;
    }
    BuildTree();
    initialNode_ = nullptr;
    // Nothing to preselect: expanding a node selects it for the life of the frame.
    if (!record.SizeType && !record.PatternType) return;
    initialOrientation_ = record.Orientation;
    selectOnExpand_ = false;
    QTreeWidgetItem *found = nullptr;
    for (QTreeWidgetItemIterator it(TreeView); *it && !found; ++it) {
        if (record.PatternType ? PatternTypeOf(*it) == record.PatternType : SizeTypeOf(*it) == record.SizeType)
            found = *it;
    }
    if (found) {
        // Known before the selection's handling runs, which restores the record's orientation for it.
        initialNode_ = found;
        TreeView->setCurrentItem(found);
    }
    Handle([this] { ShowSelection(); });
}

void TPatternOptionsFrame::BuildTree() {
    {
        // Clearing is no choice of the user's: the record stays as it is.
        const QSignalBlocker quiet(TreeView);
        TreeView->clear();
    }
    // The node at `level` anywhere in the tree with this caption (categories of one name share a node).
    const auto findAtLevel = [this](int level, const QString &caption) -> QTreeWidgetItem * {
        for (QTreeWidgetItemIterator it(TreeView); *it; ++it)
            if (DepthOf(*it) == level && (*it)->text(0) == caption) return *it;
        return nullptr;
    };
    const auto add = [this](QTreeWidgetItem *parent, QTreeWidgetItem *node) {
        if (parent)
            parent->addChild(node);
        else
            TreeView->addTopLevelItem(node);
        return node;
    };
    if (const TPatternSizeTypes *catalogue = SizeTypeCatalogue()) {
        for (const auto &item : catalogue->Items()) {
            TPatternSizeType *sizeType = item.get();
            if (!filter_.isEmpty() && !sizeType->FamilyKey().contains(filter_)) continue;
            QTreeWidgetItem *parent = nullptr;
            if (!sizeType->Path.isEmpty()) {
                const QStringList components = sizeType->Path.split(QLatin1Char('\\'));
                for (int level = 0; level < components.size(); ++level) {
                    QString key = components[level];
                    while (key.startsWith(QLatin1Char(' '))) key.remove(0, 1);
                    const QString caption = LangString(key);
                    QTreeWidgetItem *existing = findAtLevel(level, caption);
                    parent = existing ? existing : add(parent, new TNode(caption, nkPath, nullptr));
                }
            }
            if (sizeType->TreeViewVisible) parent = add(parent, new TNode(sizeType->Caption, nkSizeType, sizeType));
            for (const auto &type : sizeType->PatternTypes)
                add(parent, new TNode(type->Caption, nkPatternType, type.get()));
        }
    }
    // A family's tree is small: all of it open at once (each expansion selects its node while
    // nothing is preselected).
    if (!filter_.isEmpty()) {
        for (QTreeWidgetItemIterator it(TreeView); *it; ++it)
            if ((*it)->childCount() > 0) (*it)->setExpanded(true);
    }
    TreeView->sortItems(0, Qt::AscendingOrder);
}

// --- record and view ----------------------------------------------------------------------------

void TPatternOptionsFrame::StoreSelection() {
    const QTreeWidgetItem *node = TreeView->currentItem();
    if (node && node->childCount() == 0) {
        if (TPatternType *type = PatternTypeOf(node)) {
            record_->SizeType = type->Owner;
            record_->PatternType = type;
            if (type->Owner && !type->Owner->IsUser()) {
                record_->Width = type->Owner->Width;
                record_->Height = type->Owner->Height;
            } else {
                record_->Width = userWidth_;
                record_->Height = userHeight_;
            }
        } else if (TPatternSizeType *sizeType = SizeTypeOf(node)) {
            record_->SizeType = sizeType;
            record_->PatternType = nullptr;
            record_->Width = sizeType->Width;
            record_->Height = sizeType->Height;
        }
    }
    if (rbPortrait->isChecked()) record_->Orientation = orPortrait;
    if (rbLandscape->isChecked()) record_->Orientation = orLandscape;
}

void TPatternOptionsFrame::ShowSelection() {
    if (!record_) return;
    double w = 0, h = 0;
    bool blank = false;
    const QTreeWidgetItem *node = TreeView->currentItem();
    const TPatternType *type = PatternTypeOf(node);
    const TPatternSizeType *sizeType = type ? type->Owner : SizeTypeOf(node);
    if (type) {
        if (type->IsPlain())
            blank = true;
        else
            Image->SetPicture(type->BitmapPath().isEmpty() ? QImage() : RequirePicture(type->BitmapPath())->ToImage());
        const bool user = !type->Owner || type->Owner->IsUser();
        if (!user) {
            w = type->Owner->Width;
            h = type->Owner->Height;
        } else {
            w = record_->Width;
            h = record_->Height;
        }
        seWidth->setEnabled(user);
        seHeight->setEnabled(user);
        // A printed design has its own orientation; only a plain face can be turned.
        rbPortrait->setEnabled(type->IsPlain());
        rbLandscape->setEnabled(type->IsPlain());
    } else {
        if (sizeType) {
            w = sizeType->Width;
            h = sizeType->Height;
            Image->SetPicture(DrawSheetLayout(*sizeType));
        } else {
            Image->SetPicture(QImage());
        }
        rbPortrait->setEnabled(false);
        rbLandscape->setEnabled(false);
        seWidth->setEnabled(false);
        seHeight->setEnabled(false);
    }
    if (record_->Orientation == orLandscape) rbLandscape->setChecked(true);
    if (record_->Orientation == orPortrait) rbPortrait->setChecked(true);
    if ((record_->Orientation == orPortrait && w > h) || (record_->Orientation == orLandscape && w < h))
        std::swap(w, h);
    // Each value put into a field runs the field's own change handling, which settles once the
    // fields and the record agree.
    seWidth->setValue(w);
    seHeight->setValue(h);
    UpdateOrientPicture();
    if (blank) Image->SetPicture(DrawBlankSheet(RoundPixels(w), RoundPixels(h), sizeType ? sizeType->Color : kWhite));
}

void TPatternOptionsFrame::UpdateOrientPicture() {
    PortraitImage->setVisible(rbPortrait->isChecked());
    LandscapeImage->setVisible(rbLandscape->isChecked());
}

QImage TPatternOptionsFrame::DrawSheetLayout(const TPatternSizeType &sizeType) {
    QImage picture(210, 297, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    for (int r = 0; r < sizeType.Rows; ++r) {
        for (int c = 0; c < sizeType.Columns; ++c) {
            const double x = sizeType.Left + c * (sizeType.Width + sizeType.SpaceX);
            const double y = sizeType.Top + r * (sizeType.Height + sizeType.SpaceY);
            const int left = RoundPixels(x), top = RoundPixels(y);
            const int right = RoundPixels(x + sizeType.Width), bottom = RoundPixels(y + sizeType.Height);
            // The pen's one-pixel line sits on the pixels from left/top to right - 1/bottom - 1.
            if (right > left && bottom > top) painter.drawRect(left, top, right - left - 1, bottom - top - 1);
        }
    }
    return picture;
}

QImage TPatternOptionsFrame::DrawBlankSheet(int width, int height, uint32_t colorRef) {
    QImage picture(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    picture.fill(QColor::fromRgb(ColorRefToRgb(colorRef)));
    return picture;
}

// --- handlers -----------------------------------------------------------------------------------

void TPatternOptionsFrame::TreeViewChange(QTreeWidgetItem *node) {
    if (!record_) return;
    const bool user = UserDesignSelected();
    gbSize->setVisible(user);
    gbOrientation->setVisible(user);
    if (user) {
        const TPatternSizeType *owner = PatternTypeOf(node)->Owner;
        if (userWidth_ == 0 && owner) userWidth_ = owner->Width;
        if (userHeight_ == 0 && owner) userHeight_ = owner->Height;
    }
    StoreSelection();
    if (node && node == initialNode_)
        record_->Orientation = initialOrientation_;
    else
        record_->Orientation = record_->Width > record_->Height ? orLandscape : orPortrait;
    ShowSelection();
    // The branches open and close once the click that chose the node is over: changing the rows
    // under the mouse while the view still handles the press would lose the choice.
    if (!filter_.isEmpty() && !selecting_)
        QMetaObject::invokeMethod(
            this, [this] { ExpandSingle(TreeView->currentItem()); }, Qt::QueuedConnection);
    emit SelectionChanged();
}

void TPatternOptionsFrame::ExpandSingle(QTreeWidgetItem *node) {
    if (!node) return;
    QSet<QTreeWidgetItem *> path;
    for (QTreeWidgetItem *p = node; p; p = p->parent()) path.insert(p);
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it)
        if ((*it)->isExpanded() && !path.contains(*it)) (*it)->setExpanded(false);
    if (node->childCount() > 0) node->setExpanded(true);
}

void TPatternOptionsFrame::TreeViewExpanded(QTreeWidgetItem *node) {
    if (selectOnExpand_) TreeView->setCurrentItem(node);
}

void TPatternOptionsFrame::OrientationClicked() {
    if (!record_) return;
    record_->Orientation = rbPortrait->isChecked() ? orPortrait : orLandscape;
    ShowSelection();
}

void TPatternOptionsFrame::SizeChanged(bool width) {
    if (!record_ || !UserDesignSelected()) return;
    if (width)
        userWidth_ = record_->Width = seWidth->value();
    else
        userHeight_ = record_->Height = seHeight->value();
    record_->Orientation = record_->Width > record_->Height ? orLandscape : orPortrait;
    ShowSelection();
}
