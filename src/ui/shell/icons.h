#pragma once
// The shared icon list: twenty 16 x 16 icons that objects name by index.

#include <QIcon>
#include <QPixmap>

namespace quarnel {

QPixmap IconPixmap(int index);
// The normal picture, and the selected one when it differs.
QIcon ObjectIcon(int image, int selectedImage = -1);

} // namespace quarnel
