/*
 * Turns each picture lookup into a call on the shared card holder, made at the first request for a
 * face or back; the felt comes straight from the art code.
 */
#include "scene/CardPictures.h"

#include "scene/AllCardsHolder.h"
#include "scene/Art.h"

namespace lumora::shell {

namespace {

const AllCardsHolder* holder() {
    // Creation may leave no instance, so the lookups check for null and then return no picture.
    if (!AllCardsHolder::instance) AllCardsHolder::Create();
    return AllCardsHolder::instance;
}

}  // namespace

engine::SpritePtr CardPicture(std::string_view cardFileName) {
    const AllCardsHolder* h = holder();
    return h ? h->Card(cardFileName) : nullptr;
}

engine::SpritePtr SmallCardPicture(std::string_view cardFileName) {
    const AllCardsHolder* h = holder();
    return h ? h->SmallCard(cardFileName) : nullptr;
}

engine::SpritePtr BackPicture(int design) {
    const AllCardsHolder* h = holder();
    return h ? h->Back(design) : nullptr;
}

engine::SpritePtr FeltPicture() {
    return art::Felt();
}

}  // namespace lumora::shell
