#pragma once

#include "model/json.h"

#include <QByteArray>
#include <QString>

struct Draft;

namespace FDX {

// The FDX file a project was imported from, kept so that an unchanged project exports those bytes.
struct Original {
    QByteArray data;  // the file exactly as read
    QString source;   // the script text it was read as
    QString title;
    QString author;

    // Whether the project's script, title and author still equal the kept ones exactly.
    bool matches(const Draft &draft) const;

    friend bool operator==(const Original &, const Original &) = default;

    static auto jsonFields()
    {
        return std::make_tuple(Json::field("data", &Original::data), Json::field("source", &Original::source),
                               Json::field("title", &Original::title), Json::field("author", &Original::author));
    }
};

} // namespace FDX
