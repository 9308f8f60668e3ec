/*
 * Turns a hint key into finished text: a linear search of the constant rows finds the key, TextIn
 * picks the wording for a language code, and fill puts up to two arguments into it. HintText only
 * adds the current language from Varnel::Localization::Language and leaves the rest to HintTextIn.
 * Nothing is cached, so a language change shows on the next call, while a string already returned
 * keeps its old language.
 */
#include "localization/HintTexts.h"

#include "localization/TextRows.h"
#include "localization/Varnel.h"

namespace lumora {

namespace {

// key, Turkish, English, German, Spanish, French
constexpr TextRow kHintRows[] = {
    {"hint.button", "İPUCU", "HINT", "TIPP", "PISTA", "INDICE"},
    {"hint.series", "Seri: {0}/{1}", "Series: {0}/{1}", "Serien: {0}/{1}", "Series: {0}/{1}",
     "Séries : {0}/{1}"},
    {"hint.pairs", "Çift: {0}/{1}", "Pairs: {0}/{1}", "Paare: {0}/{1}", "Pares: {0}/{1}",
     "Paires : {0}/{1}"},
    {"hint.canOpen", "açabilirsiniz", "you can open", "Sie können öffnen", "puedes abrir",
     "vous pouvez ouvrir"},
    {"hint.layMore", "Yere açın: {0}", "Lay down: {0}", "Auslegen: {0}", "Bajar: {0}",
     "Posez : {0}"},
    {"hint.add", "İşle: {0}", "Add: {0}", "Anlegen: {0}", "Añadir: {0}", "Ajouter : {0}"},
    {"hint.joker", "Jokeri {0} ile geri alın", "Take the joker back with {0}",
     "Joker mit {0} zurücknehmen", "Recupera el joker con {0}", "Reprenez le joker avec {0}"},
    {"hint.discard", "Atılacak: {0}", "Discard: {0}", "Abwerfen: {0}", "Descarta: {0}",
     "Jetez : {0}"},
    {"hint.draw", "Desteden bir kart çekin ya da yerdeki kartı alın",
     "Draw from the deck or take the top discard",
     "Ziehen Sie vom Stapel oder nehmen Sie die oberste Abwurfkarte",
     "Roba del mazo o toma el último descarte", "Piochez ou prenez la dernière carte jetée"},
    {"hint.wait", "Sıranızı bekleyin", "Wait for your turn", "Warten Sie, bis Sie dran sind",
     "Espera tu turno", "Attendez votre tour"},
    {"hint.return", "Aldığınız kartla açamıyorsunuz: geri koyun",
     "You cannot open with the card you took: put it back",
     "Mit der genommenen Karte können Sie nicht öffnen: legen Sie sie zurück",
     "No puedes abrir con la carta que tomaste: devuélvela",
     "Vous ne pouvez pas ouvrir avec la carte prise : reposez-la"},
    {"warn.title", "Bu atış 51 ceza puanı", "This discard costs 51 points",
     "Dieser Abwurf kostet 51 Punkte", "Este descarte cuesta 51 puntos",
     "Cette carte jetée coûte 51 points"},
    {"warn.fits", "{0} masadaki bir pere işlenebilir.", "{0} could be added to a meld on the table.",
     "{0} passt an eine Meldung auf dem Tisch.", "{0} se puede añadir a una combinación de la mesa.",
     "{0} peut être ajoutée à une combinaison de la table."},
    {"warn.joker", "Atılan joker her zaman 51 puandır.", "A discarded joker always costs 51 points.",
     "Ein abgeworfener Joker kostet immer 51 Punkte.", "Descartar un joker siempre cuesta 51 puntos.",
     "Jeter un joker coûte toujours 51 points."},
    {"warn.discard", "YİNE DE AT", "DISCARD ANYWAY", "TROTZDEM ABWERFEN", "DESCARTAR IGUAL",
     "JETER QUAND MÊME"},
    {"warn.keep", "GERİ AL", "TAKE BACK", "ZURÜCKNEHMEN", "RECUPERAR", "REPRENDRE"},
    {"opt.hintsAlways", "HEP İPUCU", "ALWAYS HINT", "IMMER TIPPS", "PISTAS SIEMPRE",
     "INDICES TOUJOURS"},
    {"opt.warn51", "51 UYARISI", "51 WARNING", "51-WARNUNG", "AVISO 51", "ALERTE 51"},
};

// Works in one pass over the text, so an inserted argument is not scanned again: an argument that
// itself contains "{1}" comes out as it is. "Series: {0}/{1}" with the arguments 3 and 5 gives
// "Series: 3/5". An empty argument makes its placeholder vanish.
std::string fill(std::string_view text, std::string_view arg0, std::string_view arg1) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The size test comes first so that the look-ahead stays inside the view: for a text of
        // just "{0}", i is 0 and the last index read is 2. A brace that does not start one of the
        // two placeholders, as in "{2}", falls to the else branch and is kept.
        if (text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}' &&
            (text[i + 1] == '0' || text[i + 1] == '1')) {
            out += text[i + 1] == '0' ? arg0 : arg1;
            // Together with the loop's own ++i this moves three characters on, past the closing
            // brace.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::string HintTextIn(std::string_view code, std::string_view key, std::string_view arg0,
                       std::string_view arg1) {
    for (const TextRow& row : kHintRows)
        if (key == row.key) return fill(TextIn(row, code), arg0, arg1);
    // The key is returned without going through fill, so the arguments play no part here.
    return std::string(key);
}

std::string HintText(std::string_view key, std::string_view arg0, std::string_view arg1) {
    return HintTextIn(Varnel::Localization::Language, key, arg0, arg1);
}

}  // namespace lumora
