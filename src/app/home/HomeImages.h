// The pictures of the home page and the toolbar, drawn by the program itself:
// each a coloured badge with a short label, so no image files are needed.
#pragma once

#include "app/home/HomeListItem.h"

#include <QIcon>
#include <vector>

namespace qv {

// The kind images of the new-project cards, in kind-code order (29 names).
void FillKindImages(TImageCollection &collection);
// The project-template thumbnails looked up by name.
void FillTemplateImages(TImageCollection &collection);
// The toolbar's 33 images, in the order the action-image table uses.
std::vector<QIcon> ToolbarImages();
// A badge of the given size: rounded square in colour (0xBBGGRR) with a label.
QImage DrawBadge(int size, unsigned colour, const QString &label);
// Registers the program's own resources (icons, logo); safe to call more than once.
void InitAppResources();

} // namespace qv
