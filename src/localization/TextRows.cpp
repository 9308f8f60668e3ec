/*
 * Holds the game's messages and interface labels, one row per key with a text for each language,
 * and looks up a single text by key and language code. The rows are read in two ways: TextFor
 * scans them and answers one key, while the loaders in Varnel.cpp copy one language column at a
 * time into the localization manager's tables. The look-up also covers the option rows, so both
 * sets answer through one call. It keeps no state and needs no manager, so a text can be read
 * before any table is loaded.
 */
#include "localization/TextRows.h"

#include <span>

#include "localization/OptionTexts.h"

namespace lumora {

// Texts are kept exactly as written, odd ones included: leading spaces, double
// spaces and the one-letter pair mark "Double". Several messages are fragments the
// caller joins with a number (and a name) in between, so each language's pieces are
// worded to read as one sentence in that order.
const TextRow kTextRows[kTextKeyCount] = {
    // key, Turkish, English, German, Spanish, French
    {"Çıkış yapmak istediğinize emin misiniz?", "Çıkış yapmak istediğinize emin misiniz?",
     "Are you sure you want to quit?", "Sind Sie sicher, dass Sie das Spiel beenden möchten?",
     "¿Seguro que quieres salir?", "Quitter?"},
    {"Evet", "Evet", "Yes", "Ja", "Sí", "Oui"},
    {"Hayır", "Hayır", "No", "Nein", "No", "Non"},
    {"Sizin sıranız degil!", "Sizin sıranız degil!", "It's not your turn!",
     "Sie sind nicht an der Reihe!", "¡No es tu turno!", "Pas à votre tour!"},
    {"Kart çekmeden açamazsınız!", "Kart çekmeden açamazsınız!",
     "You cannot meld without picking a card!",
     "Ohne eine Karte zu ziehen, können Sie nicht öffnen!",
     "¡No puedes abrir sin robar una carta!", "Vous ne pouvez pas ouvrir sans tirer une carte!"},
    {"Açmak için atılacak kart gerekli!", "Açmak için atılacak kart gerekli!",
     "In order to meld, the card to be thrown is necessary!",
     "Zum Öffnen ist eine Karte zum Werfen notwendig!",
     "¡Para abrir, es necesaria una carta para lanzar!", "Il faut une carte à jeter pour ouvrir!"},
    {"Elinizde en az", "Elinizde en az", "In your hand at least", "Sie benötigen mindestens",
     "Necesitas en tu mano al menos", "Il vous faut au moins"},
    {"çift gerekli!", "çift gerekli!", "pairs are required!", "Paare!", "pares!",
     "paires en main!"},
    {"olmalı!", "olmalı!", "points!", "betragen!", "puntos!", "points!"},
    {"Serilerin toplamı en az", "Serilerin toplamı en az", "The series must add up to at least",
     "Die Summe der Serien muss mindestens", "La suma de las series debe ser al menos",
     "La somme des séries doit être d'au moins"},
    {"İşleyemezsiniz! Kartı atıp bitirebilirsiniz!", "İşleyemezsiniz! Kartı atıp bitirebilirsiniz!",
     "You cannot add! You can finish by throwing a card!",
     "Sie können nicht anlegen! Sie können die Karte werfen und beenden!",
     "¡No puedes añadir! ¡Puedes terminar lanzando una carta!",
     "Impossible!  Il faut jeter la carte!"},
    {"Minimum açma miktarı gelecek oyun", "Minimum açma miktarı gelecek oyun",
     "The minimum amount of melding will be set to",
     "Der Mindestwert zum Öffnen wird im nächsten Spiel auf",
     "La cantidad mínima para abrir se establecerá en", "Le minimum pour ouvrir sera de"},
    {"olarak ayarlanacak!", "olarak ayarlanacak!", "for the next game!", "gesetzt!",
     "para el próximo juego", "au jeu suivant."},
    {"Kart atmalısınız!", "Kart atmalısınız!", "You should throw a card!", "Werfen Sie eine Karte!",
     "Deberías lanzar una carta!", "Il faut jeter!"},
    {"Sıra sizde değil!", "Sıra sizde değil!", "It's not your turn!", "Sie sind nicht dran!",
     "¡No es tu turno!", "Pas à votre tour!"},
    {"Seri veya çift açmadan kart çekemezsiniz!", "Seri veya çift açmadan kart çekemezsiniz!",
     "You cannot pick a card without melding a series or a pair!",
     "Sie können keine Karte abheben, ohne eine Serie oder Paare zu öffnen!",
     "¡No puedes robar una carta sin abrir una serie o un par!",
     "Impossible de tirer une carte sans ouvrir une série ou une paire!"},
    {"İşler kart attınız!!!", "İşler kart attınız!!!",
     "You threw a card which you could add to the table!!!",
     "Sie haben eine Karte geworfen, die Sie anlegen konnten!!!",
     "¡¡¡Has lanzado una carta que podías añadir a la mesa!!!",
     "Vous avez jeté une carte que vous pouviez ajouter à la table!!!"},
    {"çift açıyor!", "çift açıyor!", "pairs melded!", "Paare geöffnet!", "pares abiertos!",
     "paires ouvertes!"},
    {"puanlık seri açıyor!", "puanlık seri açıyor!", "points melded in series!",
     "Punkte in Serien geöffnet!", "puntos abiertos en series!", "points ouverts en séries!"},
    {"oyun-Katlamalı Oyun", "oyun-Katlamalı Oyun", "game-Game with Doubling", "Spiel-Doppelspiel",
     "juego-Juego con doble", "jeu-Jeu à doublement"},
    {"oyun-Katlamasız Oyun", "oyun-Katlamasız Oyun", "game-Game without Doubling",
     "Spiel, kein Doppelspiel", "juego-Juego sin doble", "jeu-Jeu sans doublement"},
    {"Double", "Ç", "P", "D", "P", "P"},
    {"PUAN", "PUAN", "POINTS", "PUNKTE", "PUNTOS", "POINTS"},
    {"KAZANDINIZ", "KAZANDINIZ", "YOU WIN", "DU GEWINNST", "TÚ GANAS", "VOUS GAGNEZ"},
    {"KAYBETTİNİZ", "KAYBETTİNİZ", "YOU LOST", "DU HAST VERLOREN", "PERDISTE", " TU AS PERDU"},
    {"BERABERE", "BERABERE", "DRAW", "UNENTSCHIEDEN", "EMPATE", "ÉGALITÉ"},
    {"ÇİFT\nDİZ", "ÇİFT\nDİZ", "ALIGN\nPAIRS", "PAARE ANREIHEN", "ALINEAR\nPARES",
     "METTRE\nPAIRE"},
    {"Sadece çift kartlar ile elinizi açabilirsiniz.",
     "Sadece çift kartlar ile elinizi açabilirsiniz.",
     "You can only meld your hand with pairs.",
     "Sie können Ihre Hand nur mit Paaren öffnen.",
     "Solo puedes abrir tu mano con pares.",
     "Vous ne pouvez ouvrir votre main qu'avec des paires."},
    {"textList_0", "YENI OYUN", "NEW GAME", "NEUES SPIEL", "NUEVO JUEGO", "NOUVEAU JEU"},
    {"textList_1", "İsminizi giriniz...", "Enter your name...", "Name eingeben...",
     "Introduzca su nombre...", "Entrez votre nom..."},
    {"textList_2", "SAĞ EL", "RIGHT HAND", "RECHTE HAND", "MANO DERECHA", "MAIN DROITE"},
    {"textList_3", "SOL EL", "LEFT HAND", "LINKE HAND", "MANO IZQUIERDA", "MAIN GAUCHE"},
    {"textList_4", "JOKERİ EKLEMEK İSTEDİĞİNİZ YERİ SEÇİNİZ", "SELECT A PLACE TO INSERT JOKER",
     "WÄHLEN SIE DEN PLATZ, AN DEN SIE DEN JOKER HINZUFÜGEN MÖCHTEN",
     "SELECCIONE UN LUGAR PARA INSERTAR EL JOKER", "CHOISISSEZ OÙ METTRE LE JOKER"},
    {"textList_5", "KAZANDINIZ", "YOU WIN", "SIE HABEN GEWONNEN", "TÚ GANAS", "VOUS AVEZ GAGNE"},
    {"textList_6", "DEVAM ET", "CONTINUE", "WEITER", "CONTINUAR", "CONTINUER"},
    {"textList_7", "YENI OYUN", "NEW GAME", "NEUES SPIEL", "NUEVO JUEGO", "NOUVEAU JEU"},
    {"textList_8", "YENI EL", "NEW HAND", "NEUE RUNDE", "NUEVA MANO", "NOUVELLE MAIN"},
    {"textList_9", "Giriş yaparak puanınızı kaydedebilirsiniz.",
     "You can record your score by logging in.",
     "Loggen Sie sich ein und registrieren Sie Ihre Punkteanzahl.",
     "Puedes registrar tu puntuación iniciando sesión.",
     "Vous pouvez enregistrer votre score en vous connectant."},
    {"textList_10", "KATLAMALI", "DOUBLING", "DOPPELT", "CON DOBLE", "EN DOUBLEMENT"},
    {"textList_11", "KATLAMASIZ", "NO DOUBLING", "NICHT DOPPELT", "SIN DOBLE", "SANS DOUBLEMENT"},
    {"textList_12", "BARAJ", "SCORE", "PUNKTE", "PUNTUACIÓN", "SCORE"},
    {"textList_13", "BİTİŞ", "FINISH", "ENDE", "TERMINAR", "FIN"},
    {"textList_14", "SES AÇIK", "SOUND ON", "TON EIN", "SONIDO ACTIVADO", "SON ACTIVÉ"},
    {"textList_15", "SES KAPALI", "VOLUME MUTED", "TON AUS", "VOLUMEN SILENCIADO", "SON COUPÉ"},
    {"textList_16", "SKOR TABLOSU", "SCORE TABLE", "PUNKTETABELLE", "TABLA DE PUNTUACIÓN",
     "TABLEAU DU SCORE"},
    {"textList_17", "AÇ", "MELD", "ÖFFNEN", "ABRIR", "OUVRIR"},
    {"textList_18", "SERİ\nDİZ", "ALIGN\nSERIES", "SERIEN ANREIHEN", "ALINEAR\nSERIES",
     "METTRE\nSERIE"},
    {"textList_19", "ÇİFTE\nGİT", "GO\nPAIRS", "PAARE SPIELEN", "JUGAR\nPARES", "JOUER\nPAIRES"},
    {"textList_20", "İŞLE", "ADD", "ANLEGEN", "AÑADIR", "AJOUTER"},
    {"textList_21", "HIZ", "SPEED", "TEMPO", "VELOCIDAD", "VITESSE"},
    {"textList_22", "GİRİŞ", "LOGIN", "ANMELDUNG", "INICIAR SESIÓN", "S'IDENTIFIER"},
    {"textList_23", "RAKİPLER", "COMPUTER\nPLAYERS", "COMPUTER-\nSPIELER", "RIVALES", "ADVERSAIRES"},
    {"textList_24", "KOLAY", "EASY", "LEICHT", "FÁCIL", "FACILE"},
    {"textList_25", "NORMAL", "NORMAL", "NORMAL", "NORMAL", "NORMAL"},
    {"textList_26", "ZOR", "HARD", "SCHWER", "DIFÍCIL", "DIFFICILE"},
};

// Finds the row by its key and only then picks the column, so the language never decides whether a
// key is known. TextFor("textList_8", "de") passes the 28 messages, stops at the ninth label and
// returns "NEUE RUNDE"; with "tr" it returns "YENI EL". The result is a view of a string literal,
// so it stays valid for the whole run.
std::string_view TextFor(std::string_view key, std::string_view code) {
    // The spans take their lengths from the array types, 55 and 7 rows. A key present in both
    // tables would be answered from the first; the loaders add the tables in the same order and
    // keep the first text, so the two routes agree. A key held only by the learning or statistics
    // rows is not found here.
    for (std::span<const TextRow> rows : {std::span<const TextRow>(kTextRows),
                                          std::span<const TextRow>(kOptionTextRows)}) {
        for (const TextRow& row : rows) {
            // The match is on exact bytes, with no folding of case or accents: "Sizin sıranız
            // degil!" is stored with a plain g, so a caller that writes ğ finds nothing. The
            // comparison reads the row's key up to its terminator, so the row counts in the
            // headers must equal the rows written; a count set too high would leave null keys at
            // the end.
            if (key != row.key) continue;
            // The Turkish column is needed although a message key is usually its own Turkish
            // wording: "Double" reads "Ç", and the "textList_" keys are not wording at all.
            if (code == "tr") return row.tr;
            // Codes are compared whole and in lower case, so "DE" or "de-AT" ends at English.
            if (code == "de") return row.de;
            if (code == "es") return row.es;
            if (code == "fr") return row.fr;
            // Serves "en" and also every other code, the empty one included, so a known key gets a
            // text whatever the language setting holds. Keep this choice the same as in TextIn,
            // which the statistics texts use, or one code would show two languages.
            return row.en;
        }
    }
    // An empty view is the sign for an unknown key, and LocalizedLabel::Refresh then shows the
    // key. A row with an empty text would look just like a missing one, so give each row real
    // text. "YENI OYUN" also ends here: it is the Turkish text of "textList_0" and "textList_7",
    // not a key.
    return {};
}

}  // namespace lumora
