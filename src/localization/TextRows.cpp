#include "localization/TextRows.h"

namespace lumora {

// Texts are kept exactly as written, odd ones included: leading spaces, double
// spaces, the Turkish text in the Spanish row of "İşler kart attınız!!!", and the
// one-letter pair mark "Double".
const TextRow kTextRows[kTextKeyCount] = {
    // key, Turkish, English, German, Spanish, French
    {"Çıkış yapmak istediğinize emin misiniz?", "Çıkış yapmak istediğinize emin misiniz?",
     "Are you sure you want to quit?", "Sind Sie sicher, dass Sie sich abmelden möchten?",
     "¿Seguro que quieres salir?", "Quitter?"},
    {"Evet", "Evet", "Yes", "Ja", "Si", "Oui"},
    {"Hayır", "Hayır", "No", "Nein", "No", "Non"},
    {"Sizin sıranız degil!", "Sizin sıranız degil!", "It's not your turn!",
     "Sie sind nicht an der Reihe!", "¡No es tu turno!", "Pas à votre tour!"},
    {"Kart çekmeden açamazsınız!", "Kart çekmeden açamazsınız!",
     "You cannot meld without picking a card!",
     "Ohne eine Karte zu ziehen,können Sie nicht öffnen!",
     "¡No puedes fundir sin elegir una carta!", "Vous pouvez pas lancer sans jeter une carte!"},
    {"Açmak için atılacak kart gerekli!", "Açmak için atılacak kart gerekli!",
     "In order to meld, the card to be thrown is necessary!",
     "Zum Öffnen ist eine Karte zum Werfen notwendig!",
     "¡Para fundirse, la carta a lanzar es necesaria!", "La carte a jeter necessaire pour lancer"},
    {"Elinizde en az", "Elinizde en az", "In your hand at least", "Sie benötigen mindestens",
     "En tu mano al menos", "Avoir"},
    {"çift gerekli!", "çift gerekli!", "a pair is required!", "ein Doppeltes!",
     "se requiere un par!", "une paire au moins"},
    {"olmalı!", "olmalı!", "should be present!", "Die Gesamtanzahl der Serie",
     "debe estar presente!", "il faut!"},
    {"Serilerin toplamı en az", "Serilerin toplamı en az", "At least the sum of the series",
     "sollte mindestens !", "Al menos la suma de la serie", "Sommet des series minimum"},
    {"İşleyemezsiniz! Kartı atıp bitirebilirsiniz!", "İşleyemezsiniz! Kartı atıp bitirebilirsiniz!",
     "You cannot set! You can finish by throwing a card!",
     "Keine Funktion möglich! Sie können die Karte werfen und beenden!",
     "¡No puedes trabajar! ¡Puedes terminar lanzando una carta!",
     "Impossible!  Il faut jeter la carte!"},
    {"Minimum açma miktarı gelecek oyun", "Minimum açma miktarı gelecek oyun",
     "The minimum amount of melding will be set as", "Das Spiel wird mit minimalem",
     "La cantidad mínima de fusión se establecerá como", "Le point minimum a lancer"},
    {"olarak ayarlanacak!", "olarak ayarlanacak!", "the next game!", "Öffnungsbetrag eingestellt!",
     "el proximo juego", "va définir le jeu suivant."},
    {"Kart atmalısınız!", "Kart atmalısınız!", "You should throw a card!", "Werfen Sie eine Karte!",
     "Deberías lanzar una carta!", "Il faut jeter!"},
    {"Sıra sizde değil!", "Sıra sizde değil!", "It's not your turn!", "Sie sind nicht dran!",
     "¡No es tu turno!", "Pas à votre tour!"},
    {"Seri veya çift açmadan kart çekemezsiniz!", "Seri veya çift açmadan kart çekemezsiniz!",
     "You cannot pick a card without melding a series or a pair!",
     "Sie können keine Karte abheben, ohne seriell oder doppelt zu öffnen!",
     "¡No puedes elegir una carta sin fundir una serie o un par!",
     "Impossible de tirer une carte sans lancer une serie ou une paire!"},
    {"İşler kart attınız!!!", "İşler kart attınız!!!",
     "You throw a card which you could set to the table!!!",
     "Sie haben eine funktionstüchtige Karte geworfen !!!", "İşler kart attınız!!!", "Bravo!!!"},
    {"çift açıyor!", "çift açıyor!", "melding a pair!", "Es wird doppelt geöffnet!",
     "fusionando un par!", "Une paire!"},
    {"puanlık seri açıyor!", "puanlık seri açıyor!", "melding a points-series!",
     "Punkteserie wird geöffnet!", "fusionando una serie de puntos!", "serie au point lancée!"},
    {"oyun-Katlamalı Oyun", "oyun-Katlamalı Oyun", "game-Folding Game", "Spiel-Doppelspiel",
     "juego de juego plegable", "jeu-Jeu à doublement"},
    {"oyun-Katlamasız Oyun", "oyun-Katlamasız Oyun", "game-Unfolding Game",
     "Spiel, kein Doppelspiel", "juego de despliegue-juego", "jeu-Jeu sans doublement"},
    {"Double", "Ç", "P", "D", "P", "P"},
    {"PUAN", "PUAN", "POINT", "PUNKT", "PUNTO", "POINT"},
    {"KAZANDINIZ", "KAZANDINIZ", "YOU WIN", "DU GEWINNST", "TÚ GANAS", "VOUS GAGNEZ"},
    {"KAYBETTİNİZ", "KAYBETTİNİZ", "YOU LOST", "DU HAST VERLOREN", "PERDISTE", " TU AS PERDU"},
    {"BERABERE", "BERABERE", "DRAW", "ZEICHNEN", "DIBUJAR", "DESSINER"},
    {"ÇİFT\nDİZ", "ÇİFT\nDİZ", "ALIGN\nPAIRS", "DOPPELT ANREIHEN", "ALINEAR \n PAIRS",
     "METTRE\nPAIRE"},
    {"Sadece çift kartlar ile elinizi açabilirsiniz.",
     "Sadece çift kartlar ile elinizi açabilirsiniz.",
     "You can just turn your hand with double cards.",
     "Sie können einfach mit Doppelkarten Ihre Hand drehen.",
     "Puedes simplemente girar tu mano con cartas dobles.",
     "Vous pouvez simplement tourner votre main avec des cartes doubles."},
    {"textList_0", "YENI OYUN", "NEW GAME", "NEUES SPIEL", "NUEVO JUEGO", "NOUVEAU JEU"},
    {"textList_1", "İsminizi giriniz...", "Enter your name...", "Name eingeben...",
     "Introduzca su nombre...", "Entrez votre nom..."},
    {"textList_2", "SAĞ EL", "RIGHT HAND", "RECHTE HAND", "MANO DERECHA", "MAIN DROITE"},
    {"textList_3", "SOL EL", "LEFT HAND", "LINKE HAND", "MANO IZQUIERDA", "MAIN GAUCHE"},
    {"textList_4", "JOKERİ EKLEMEK İSTEDİĞİNİZ YERİ SEÇİNİZ", "SELECT A PLACE TO INSERT JOKER",
     "WÄHLEN SIE DEN PLATZ, AN DEN SIE DEN JOKER HINZUFÜGEN MÖCHTEN",
     "SELECCIONE UN LUGAR PARA INSERTAR A JOKER", "CHOISSISEZ OÙ À METTRE LE JOKER"},
    {"textList_5", "KAZANDINIZ", "YOU WIN", "SIE HABEN GEWONNEN", "TÚ GANAS", "VOUS AVEZ GAGNE"},
    {"textList_6", "DEVAM ET", "CONTINUE", "WEITER", "CONTINUAR", "CONTINUER"},
    {"textList_7", "YENI OYUN", "NEW GAME", "NEUES SPIEL", "NUEVO JUEGO", "NOUVEAU JEU"},
    {"textList_8", "YENI EL", "NEW TRICK", "NEUE RUNDE", "TRUCO NUEVO", "NOUVELLE MAIN"},
    {"textList_9", "Giriş yaparak puanınızı kaydedebilirsiniz.",
     "You can record your score by logging in.",
     "Loggen Sie sich ein und registrieren Sie Ihre Punkteanzahl.",
     "Puedes registrar tu puntuación iniciando sesión.",
     "Vous pouvez enregistrer votre score en vous connectant."},
    {"textList_10", "KATLAMALI", "FOLDING", "DOPPELT", "PLEGABLE", "EN DOUBLEMENT"},
    {"textList_11", "KATLAMASIZ", "UNFOLDING", "NICHT DOPPELT", "DESPLIEGUE", "SANS DOUBLEMENT"},
    {"textList_12", "BARAJ", "SCORE", "PUNKTE", "PUNTUACIÓN", "SCORE"},
    {"textList_13", "BİTİŞ", "FINISH", "ENDE", "TERMINAR", "FIN"},
    {"textList_14", "SES AÇIK", "VOLUME UP", "TON EIN", "SUBE EL VOLUMEN", "SONNE ALLUMEE"},
    {"textList_15", "SES KAPALI", "VOLUME MUTED", "TON AUS", "VOLUMEN SİLENCİADO",
     "SONNE ETEINTEE"},
    {"textList_16", "SKOR TABLOSU", "SCORE TABLE", "PUNKTETABELLE", "TABLA DE PUNTUACİON",
     "TABLEAU DU SCORE"},
    {"textList_17", "AÇ", "MELD", "ÖFFNEN", "ABIERTO", "LANCEZ"},
    {"textList_18", "SERİ\nDİZ", "ALIGN\nSERIES", "ANREIEHEN", "SERİE\nALİENEAR", "METTRE\nSERIE"},
    {"textList_19", "ÇİFTE\nGİT", "GO\nPAIRS", "GEH DOPPELT", "VAYA\nDOBLE", "ALLER\nDOUBLE"},
    {"textList_20", "İŞLE", "SET", "ARBEIT", "TRABAJO", "VALIDER"},
    {"textList_21", "HIZ", "SPEED", "SPEED", "VELOCIDAD", "VITESSE"},
    {"textList_22", "GİRİŞ", "LOGIN", "ANMELDUNG", "INICIAR SESIÓN", "S'IDENTIFIER"},
};

std::string_view TextFor(std::string_view key, std::string_view code) {
    for (const TextRow& row : kTextRows) {
        if (key != row.key) continue;
        if (code == "tr") return row.tr;
        if (code == "de") return row.de;
        if (code == "es") return row.es;
        if (code == "fr") return row.fr;
        return row.en;
    }
    return {};
}

}  // namespace lumora
