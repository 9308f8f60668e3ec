/*
 * Holds the teaching texts as constant rows and builds the short labels that carry a number. A
 * label function picks a key, Text finds the row and takes the wording for the current language,
 * and replaced puts the number where "{n}" stands. The only shared state is
 * Varnel::Localization::Language, which is read afresh by each look-up; no manager or loaded table
 * is needed here. The results are independent strings, so a label already on screen has to be
 * built again after a language change.
 */
#include "localization/LearningTexts.h"

#include "localization/Varnel.h"

namespace lumora {

// key, Turkish, English, German, Spanish, French. The cards' own letters (J Q K A)
// are kept in every language: they are what the faces show.
const TextRow kLearningRows[] = {
    // What the numbers on the table count.
    {"learn_to_open", "açmak için: {n}", "to open: {n}", "zum Öffnen: {n}", "para abrir: {n}",
     "pour ouvrir : {n}"},
    {"learn_in_hand", "elde: {n}", "in hand: {n}", "auf der Hand: {n}", "en la mano: {n}",
     "en main : {n}"},
    {"learn_opened", "{n} ile açtı", "opened {n}", "eröffnet: {n}", "abrió con {n}", "ouvert : {n}"},
    {"learn_opened_pairs", "{n} çift açtı", "opened {n} pairs", "{n} Paare eröffnet",
     "abrió {n} parejas", "{n} paires ouvertes"},
    {"learn_earned", "+{n} puan kazandınız", "+{n} points earned", "+{n} Punkte erhalten",
     "+{n} puntos ganados", "+{n} points gagnés"},
    {"learn_lowest_wins", "En düşük toplam kazanır", "Lowest total wins",
     "Niedrigste Summe gewinnt", "Gana el total más bajo", "Le plus petit total gagne"},

    // The how-to-play panel.
    {"learn_title", "NASIL OYNANIR", "HOW TO PLAY", "SPIELREGELN", "CÓMO JUGAR", "COMMENT JOUER"},
    {"learn_next", "İLERİ", "NEXT", "WEITER", "SIGUIENTE", "SUIVANT"},
    {"learn_back", "GERİ", "BACK", "ZURÜCK", "ATRÁS", "RETOUR"},
    {"learn_close", "KAPAT", "CLOSE", "SCHLIESSEN", "CERRAR", "FERMER"},
    {"learn_page_aim", "Amaç", "The aim", "Das Ziel", "El objetivo", "Le but"},
    {"learn_text_aim",
     "Kartlarınızla seriler ve çiftler yapıp masaya açın. Bütün kartlarından ilk kurtulan "
     "oyuncu eli bitirir. Elinizde kalan kartlar size ceza yazar: son elden sonra en düşük "
     "toplam kazanır.",
     "Make melds from your cards and lay them on the table. The first player to get rid of "
     "every card ends the hand. Cards left in your hand count against you: after the last "
     "hand, the lowest total wins.",
     "Bilden Sie aus Ihren Karten Kombinationen und legen Sie sie aus. Wer zuerst alle Karten "
     "los ist, beendet die Runde. Karten auf der Hand zählen gegen Sie: nach der letzten Runde "
     "gewinnt die niedrigste Summe.",
     "Forma combinaciones con tus cartas y bájalas a la mesa. Quien se queda antes sin cartas "
     "termina la mano. Las cartas que te quedan cuentan en tu contra: tras la última mano gana "
     "el total más bajo.",
     "Formez des combinaisons avec vos cartes et posez-les sur la table. Le premier qui n'a "
     "plus de cartes termine la main. Les cartes qui vous restent comptent contre vous : après "
     "la dernière main, le plus petit total gagne."},
    {"learn_page_melds", "Seriler ve çiftler", "Melds", "Kombinationen", "Combinaciones",
     "Combinaisons"},
    {"learn_text_melds",
     "Sıralı seri: aynı renkten art arda en az üç kart (2'den A'ya). Grup: aynı sayıdan, "
     "hepsi ayrı renkte üç ya da dört kart. Çift: iki aynı kart, sayısı ve rengi bir.",
     "A run: three or more cards of one suit in a row (from 2 up to A). A group: three or four "
     "cards of one rank, each of a different suit. A pair: two identical cards, same rank and "
     "suit.",
     "Folge: mindestens drei Karten einer Farbe in Reihe (von 2 bis A). Satz: drei oder vier "
     "Karten gleichen Werts, jede in einer anderen Farbe. Paar: zwei gleiche Karten, Wert und "
     "Farbe gleich.",
     "Escalera: tres o más cartas seguidas del mismo palo (del 2 al A). Grupo: tres o cuatro "
     "cartas del mismo valor, cada una de un palo distinto. Pareja: dos cartas idénticas, mismo "
     "valor y palo.",
     "Suite : au moins trois cartes qui se suivent dans une même couleur (du 2 à l'A). Brelan "
     "ou carré : trois ou quatre cartes de même valeur, toutes de couleurs différentes. Paire : "
     "deux cartes identiques, même valeur et couleur."},
    {"learn_page_open", "Açmak", "Opening", "Eröffnen", "Abrir", "Ouvrir"},
    {"learn_text_open",
     "İlk açtığınız serilerin toplamı açma sınırına ulaşmalı (ayarlanmadıysa 51): kartlar "
     "sayıları kadar, J Q K 10, A 11 sayar. Ya da beş çiftle açın. Katlamalı oyunda her açış "
     "sınırı yükseltir: sonraki oyuncu daha fazlasıyla açmalı.",
     "Your first melds must add up to the opening minimum (51 unless changed): cards count "
     "their number, J Q K count 10, the A 11. Or open with five pairs. With doubling, each "
     "opening raises the minimum: the next player must open with more.",
     "Ihre ersten Kombinationen müssen zusammen das Mindestmaß erreichen (51, wenn nicht "
     "geändert): Karten zählen ihren Wert, J Q K zählen 10, das A 11. Oder eröffnen Sie mit "
     "fünf Paaren. Im Doppelspiel hebt jede Eröffnung das Mindestmaß: wer danach eröffnet, "
     "braucht mehr.",
     "Tus primeras combinaciones deben sumar el mínimo de apertura (51 si no se cambia): cada "
     "carta vale su número, J Q K valen 10 y el A 11. O abre con cinco parejas. Con doble, cada "
     "apertura sube el mínimo: el siguiente debe abrir con más.",
     "Vos premières combinaisons doivent atteindre le minimum d'ouverture (51 sauf réglage) : "
     "chaque carte vaut son chiffre, J Q K valent 10, l'A 11. Ou ouvrez avec cinq paires. Avec "
     "doublement, chaque ouverture relève le minimum : le suivant doit ouvrir avec plus."},
    {"learn_page_add", "İşlemek ve joker", "Adding and jokers", "Anlegen und Joker",
     "Añadir y comodines", "Ajouter et jokers"},
    {"learn_text_add",
     "Açtıktan sonra kartlarınızı masadaki her seriye işleyebilirsiniz, başkasınınkine de. "
     "Joker her kartın yerine geçer. Masadaki bir jokeri geri alabilirsiniz: yerine geçtiği "
     "kartı onun yerine işleyin.",
     "Once you have opened, add your cards to any meld on the table, yours or not. The joker "
     "stands for any card. A joker on the table can be taken back: add the card it stands for "
     "in its place.",
     "Nach dem Eröffnen legen Sie Karten an jede Kombination auf dem Tisch an, auch an fremde. "
     "Der Joker ersetzt jede Karte. Einen Joker auf dem Tisch holen Sie zurück, indem Sie die "
     "Karte anlegen, die er ersetzt.",
     "Cuando hayas abierto, añade cartas a cualquier combinación de la mesa, tuya o no. El "
     "comodín sustituye a cualquier carta. Puedes recuperar un comodín de la mesa: añade en su "
     "lugar la carta que sustituye.",
     "Une fois ouvert, ajoutez vos cartes à n'importe quelle combinaison de la table, la vôtre "
     "ou non. Le joker remplace n'importe quelle carte. Un joker posé se reprend : ajoutez à sa "
     "place la carte qu'il remplace."},
    {"learn_page_discard", "Kart atmak", "Discarding", "Abwerfen", "Descartar", "Jeter"},
    {"learn_text_discard",
     "Her turda desteden ya da atılan son karttan bir kart alın, sonra bir kart atarak bitirin. "
     "Masadaki bir seriye işlenebilecek kartı atmak 51 puan cezadır. Açmadan atılan kartı "
     "alırsanız o turda onunla açmalısınız.",
     "Each turn, take the deck's top card or the last discard, then end by discarding a card. "
     "A discard that could be added to a meld on the table costs 51 points. Before you have "
     "opened, a discard you take must be used to open in that turn.",
     "In jedem Zug nehmen Sie die oberste Karte des Stapels oder die zuletzt abgeworfene und "
     "werfen dann eine Karte ab. Eine Karte abzuwerfen, die an den Tisch passt, kostet 51 "
     "Punkte. Vor dem Eröffnen muss eine genommene Karte im selben Zug zum Eröffnen dienen.",
     "En cada turno roba la carta de arriba del mazo o el último descarte y termina "
     "descartando. Descartar una carta que podía añadirse a la mesa cuesta 51 puntos. Si aún "
     "no has abierto, el descarte que tomes debe servir para abrir en ese turno.",
     "À chaque tour, prenez la carte du dessus de la pioche ou la dernière jetée, puis jetez "
     "une carte. Jeter une carte qui pouvait s'ajouter à la table coûte 51 points. Avant "
     "d'avoir ouvert, une carte prise à la défausse doit servir à ouvrir dans ce tour."},
    {"learn_page_end", "Elin sonu", "The end of a hand", "Das Ende der Runde",
     "El final de la mano", "La fin de la main"},
    {"learn_text_end",
     "El, biri son kartını attığında ya da deste bittiğinde sona erer. Bitiren -100 yazar. "
     "Açanlar elinde kalan kartların puanını, açamayanlar 100 yazar. Jokerle, çiftle açıp ya "
     "da tek turda açıp bitirmek puanları katlar.",
     "The hand ends when a player discards the last card, or the deck runs out. The finisher "
     "scores -100. Players who opened score the cards left in hand; those who did not, 100. "
     "Finishing with the joker, after opening with pairs, or in one turn doubles the points.",
     "Die Runde endet, wenn jemand die letzte Karte abwirft oder der Stapel leer ist. Wer "
     "fertig wird, erhält -100. Wer eröffnet hat, erhält die Punkte seiner Handkarten, sonst "
     "100. Mit dem Joker, nach Paaren oder in einem Zug fertig werden verdoppelt die Punkte.",
     "La mano termina cuando alguien descarta su última carta o se acaba el mazo. Quien termina "
     "apunta -100. Quien abrió apunta sus cartas en la mano; quien no abrió, 100. Terminar con "
     "el comodín, tras abrir con parejas o en un turno duplica los puntos.",
     "La main finit quand un joueur jette sa dernière carte ou que la pioche est vide. Celui qui "
     "finit marque -100. Qui a ouvert marque ses cartes restées en main, les autres 100. Finir "
     "avec le joker, après des paires ou en un seul tour double les points."},
    {"learn_page_match", "Maç", "The match", "Das Spiel", "La partida", "La partie"},
    {"learn_text_match",
     "Bir maç 1, 3, 5 ya da 7 elden oluşur (ayarlardan seçin). Ellerin puanları skor "
     "tablosunda toplanır; son elden sonra en düşük toplam kazanır. Her maç genel puanınıza "
     "eklenir.",
     "A match has 1, 3, 5 or 7 hands (see the options). The hands' points add up on the score "
     "table; after the last hand the lowest total wins. Every match adds to your all-time "
     "points.",
     "Ein Spiel hat 1, 3, 5 oder 7 Runden (in den Optionen). Die Punkte der Runden werden in "
     "der Tabelle addiert; nach der letzten Runde gewinnt die niedrigste Summe. Jedes Spiel "
     "zählt für Ihr Gesamtkonto.",
     "Una partida tiene 1, 3, 5 o 7 manos (en las opciones). Los puntos de las manos se suman "
     "en la tabla; tras la última gana el total más bajo. Cada partida suma a tu total "
     "acumulado.",
     "Une partie compte 1, 3, 5 ou 7 mains (dans les options). Les points des mains "
     "s'additionnent au tableau ; après la dernière, le plus petit total gagne. Chaque partie "
     "s'ajoute à votre score cumulé."},

    // The first match's coach marks and their options.
    {"learn_coach_deck", "Sıra sizde: buradan bir kart çekip ıstakanıza sürükleyin",
     "Your turn: drag a card from here to your rack",
     "Sie sind dran: ziehen Sie eine Karte von hier zu Ihren Karten",
     "Tu turno: arrastra una carta de aquí a tu atril",
     "À vous : glissez une carte d'ici vers votre jeu"},
    {"learn_coach_points", "Serilerinizin toplamı / açma sınırı. Kartları dizerek artırın.",
     "Your melds' total against the minimum. Arrange cards to raise it.",
     "Summe Ihrer Kombinationen / Mindestmaß. Ordnen Sie die Karten.",
     "Lo que suman tus combinaciones / el mínimo. Ordena para subirlo.",
     "Total de vos combinaisons / minimum. Rangez vos cartes."},
    {"learn_coach_open", "Yeterli puanınız var: açmak için basın",
     "You have enough: press to lay your melds down", "Genug Punkte: zum Auslegen drücken",
     "Ya tienes bastante: pulsa para bajar", "Vous avez assez : appuyez pour poser"},
    {"learn_coach_discard", "Turu bitirin: buraya bir kart sürükleyin",
     "End your turn: drag a card here", "Zug beenden: eine Karte hierher ziehen",
     "Termina el turno: arrastra una carta aquí", "Finissez le tour : glissez une carte ici"},
    {"learn_tips_off", "İpuçlarını kapat", "Hide tips", "Tipps aus", "Ocultar consejos",
     "Masquer les conseils"},
    {"learn_show_tips", "İPUÇLARI", "SHOW TIPS", "TIPPS ZEIGEN", "VER CONSEJOS",
     "VOIR LES CONSEILS"},
    {"learn_tips_back", "İpuçları yeniden gösterilecek", "The tips will show again",
     "Die Tipps werden wieder gezeigt", "Los consejos se mostrarán de nuevo",
     "Les conseils s'afficheront à nouveau"},
};

// The header declares kLearningRows without a size, so code that includes it cannot apply sizeof
// to the array and has to use this count. It is worked out here, after the initializer, where the
// full array type is known: total bytes divided by the bytes of one row. A row added to the table
// is therefore counted without any change here, and the loop in Text reaches it too.
const std::size_t kLearningRowCount = sizeof(kLearningRows) / sizeof(kLearningRows[0]);

namespace learning {
namespace {

// Works on its own copy, so the caller's view is left alone and the result does not depend on how
// long either argument lives. This matters because the callers pass temporary strings, both for
// the text and for the number. The inserted part is free text rather than an int, which lets
// ToOpenLabel put two numbers into one placeholder.
std::string replaced(std::string_view text, std::string_view with) {
    std::string out(text);
    // Only the first "{n}" is replaced, so a row should hold at most one; a second would stay
    // visible to the player. The 3 is the length of "{n}" and has to change with it if the
    // placeholder is ever spelled differently. For "in hand: {n}" the search gives position 9, and
    // replacing three characters there with "23" gives "in hand: 23". A text without the
    // placeholder, such as a page title or a key returned by Text for want of a row, passes
    // through unchanged.
    if (const size_t at = out.find("{n}"); at != std::string::npos) out.replace(at, 3, with);
    return out;
}

}  // namespace

// Searches the rows from the top and stops at the first equal key, so if a key were entered twice,
// the later row would not be reached. Keys are compared exactly, including case. The placeholder
// is left in the result: Text("learn_in_hand") in English is still "in hand: {n}", and it takes
// WithNumber or one of the label functions below to complete it.
std::string Text(std::string_view key) {
    // A reference is enough because the language is only read during this call. It is fetched on
    // every call rather than remembered, so the first look-up after
    // LocalizationManager::SelectLanguage already uses the new language.
    const std::string& code = Varnel::Localization::Language;
    for (size_t i = 0; i < kLearningRowCount; ++i) {
        const TextRow& row = kLearningRows[i];
        // The choice of wording is left to TextIn, the same helper the hint texts use, so a
        // language code is interpreted alike for both sets of rows.
        if (key == row.key) return TextIn(row, code);
    }
    // Returning the key instead of an empty string makes a misspelt key show up on screen. It also
    // keeps the label functions working: the key has no "{n}", so they return it as it is, without
    // the number.
    return std::string(key);
}

// Takes the finished text rather than a key, so a caller can use it on a text it got elsewhere;
// passing a key by mistake would simply return that key. The number is written in plain decimal
// digits with no grouping, the same in every language: 1200 becomes "1200". A negative number
// keeps its minus sign, so "in hand: {n}" with -100 gives "in hand: -100".
std::string WithNumber(std::string_view text, int n) {
    return replaced(text, std::to_string(n));
}

// Joins both numbers with a slash before the replacement, because the row has a single "{n}" for
// the pair. With 34 and 51 the inserted part is "34/51", and the German row gives "zum Öffnen:
// 34/51". The order of the arguments matters: the player's own total comes first, the minimum
// second. Nothing is capped or compared, so a total above the minimum is shown in full, as in
// "60/51". The minimum is a parameter because the opening limit can be changed and, with doubling,
// rises during play.
std::string ToOpenLabel(int meldTotal, int minimum) {
    return replaced(Text("learn_to_open"), std::to_string(meldTotal) + "/" + std::to_string(minimum));
}

// Shows the figure it is given and does no scoring of its own; the caller must already have added
// up the cards. Zero is not treated specially, so it reads "in hand: 0" in English.
std::string InHandLabel(int points) {
    return WithNumber(Text("learn_in_hand"), points);
}

// The flag also tells what the amount means: a number of pairs when it is true, the opening's
// plain number otherwise. The two cases have separate rows because the languages place the number
// differently, so one wording could not be made by adding a word to the other. In German, 54
// without pairs gives "eröffnet: 54", while 5 with pairs gives "5 Paare eröffnet". Passing a
// points total with the flag set would present those points as pairs.
std::string OpenedLabel(int amount, bool pairs) {
    return WithNumber(Text(pairs ? "learn_opened_pairs" : "learn_opened"), amount);
}

// The plus sign belongs to the row and stands before the placeholder, so the number is passed
// without one: 40 gives "+40 puan kazandınız" in Turkish.
std::string EarnedLabel(int points) {
    return WithNumber(Text("learn_earned"), points);
}

}  // namespace learning
}  // namespace lumora
