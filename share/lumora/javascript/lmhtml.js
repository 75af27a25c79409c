// Page script of Lumora's read displays.
// Reports the mouse to the bridge object lmHtmlJsObject and follows its
// requests: start the hover timer, scroll to an anchor, make the document
// editable or read-only again.
(function () {
    "use strict";

    var bridge = window.lmHtmlJsObject;
    if (!bridge)
        return;

    // Attributes the program reads from the element under the mouse.
    var infoNames = ["note", "lemma", "morph", "expansion", "crossrefs"];
    var hoverTimer = null;
    var lastAttributes = "";

    function isElement(node) {
        return node && node.nodeType === 1;
    }

    // "name=value||name=value" of the nearest element that carries any of them.
    function attributesOf(node) {
        for (; isElement(node); node = node.parentNode) {
            var parts = [];
            for (var i = 0; i < infoNames.length; ++i) {
                var value = node.getAttribute(infoNames[i]);
                if (value !== null && value !== "")
                    parts.push(infoNames[i] + "=" + value);
            }
            if (parts.length > 0)
                return parts.join("||");
        }
        return "";
    }

    function linkOf(node) {
        for (; isElement(node); node = node.parentNode) {
            if (node.tagName === "A" && node.hasAttribute("href"))
                return node.getAttribute("href");
        }
        return "";
    }

    function lemmaOf(node) {
        for (; isElement(node); node = node.parentNode) {
            if (node.hasAttribute("lemma"))
                return node.getAttribute("lemma");
        }
        return "";
    }

    // Words with Strong's numbers or morphology show the help cursor. The
    // rule is added when the mouse first moves over the page: in the page's
    // style sheet it keeps the engine from sharing one style among the words
    // while the page is first laid out.
    var wordCursor = false;
    function showWordCursor() {
        if (wordCursor || !document.head)
            return;
        wordCursor = true;
        var style = document.createElement("style");
        style.textContent = "span[lemma], span[morph] { cursor: help; }";
        document.head.appendChild(style);
    }

    document.addEventListener("mousemove", function (event) {
        showWordCursor();
        lastAttributes = attributesOf(event.target);
        bridge.mouseMoveEvent(lastAttributes, event.clientX, event.clientY, event.shiftKey);
    }, false);

    document.addEventListener("mouseout", function (event) {
        if (!event.relatedTarget)
            lastAttributes = "";
    }, false);

    document.addEventListener("mousedown", function (event) {
        if (event.button === 0)
            bridge.mouseDownLeft(linkOf(event.target), event.clientX, event.clientY);
        else if (event.button === 2)
            bridge.mouseDownRight(linkOf(event.target), lemmaOf(event.target));
    }, false);

    // Every completed click is reported, with an empty address outside links;
    // links are followed by the program, never by the page itself.
    document.addEventListener("click", function (event) {
        if (event.button !== 0)
            return;
        var url = linkOf(event.target);
        if (url !== "")
            event.preventDefault();
        bridge.mouseClick(url);
    }, false);

    bridge.startTimer.connect(function (time) {
        if (hoverTimer !== null)
            window.clearTimeout(hoverTimer);
        hoverTimer = window.setTimeout(function () {
            hoverTimer = null;
            // the element under the mouse when the time ran out
            bridge.timeOutEvent(lastAttributes);
        }, time);
    });

    bridge.gotoAnchor.connect(function (anchor) {
        var target = document.getElementsByName(anchor)[0] || document.getElementById(anchor);
        if (target)
            target.scrollIntoView(true);
    });

    bridge.setDocumentEditable.connect(function () {
        document.body.contentEditable = "true";
        // the program's selection moves start from a caret in the page
        document.body.focus();
    });

    bridge.setDocumentNotEditable.connect(function () {
        document.body.contentEditable = "false";
    });
}());
