#pragma once

class QWidget;
class TPatternSizeType;

// The user's own pre-printed paper: the window that makes a new product or edits one (its name,
// family, size, layout, and the picture of its pre-printed design), and deleting one. Each keeps
// the user's catalogue file and the catalogue in step.
namespace PaperProducts {
// Asks for a new product; the product made, or nullptr when the user cancelled.
TPatternSizeType *NewProduct(QWidget *parent);
// Edits a user product in place; false when the user cancelled.
bool EditProduct(QWidget *parent, TPatternSizeType *product);
// Asks, then deletes a user product from the user's catalogue and the catalogue; false when the
// user said no. Open designs on it must be asked about by the caller first.
bool DeleteProduct(QWidget *parent, TPatternSizeType *product);
}  // namespace PaperProducts
