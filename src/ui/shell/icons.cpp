/*
 * Serves the shared icons as pixmaps, loaded together from the embedded resources on first use and
 * kept from then on.
 */
#include "ui/shell/icons.h"

#include "model/flash_obj.h"

#include <QString>

#include <array>

// Stays outside the namespace because Q_INIT_RESOURCE declares a global function and cannot be
// used inside one.
static void InitIconResources() { Q_INIT_RESOURCE(icons); }

namespace quarnel {

QPixmap IconPixmap(int index)
{
    static std::array<QPixmap, Icon::Count> pixmaps = [] {
        InitIconResources();
        std::array<QPixmap, Icon::Count> loaded;
        // Names are padded to two digits, so index 3 loads :/icons/03.png.
        for (int i = 0; i < Icon::Count; ++i)
            loaded[static_cast<std::size_t>(i)] = QPixmap(QStringLiteral(":/icons/%1.png").arg(i, 2, 10, QChar('0')));
        return loaded;
    }();
    if (index < 0 || index >= Icon::Count) return {};
    return pixmaps[static_cast<std::size_t>(index)];
}

QIcon ObjectIcon(int image, int selectedImage)
{
    QIcon icon(IconPixmap(image));
    if (selectedImage >= 0 && selectedImage != image) icon.addPixmap(IconPixmap(selectedImage), QIcon::Selected);
    return icon;
}

} // namespace quarnel
