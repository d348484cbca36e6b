<?xml version="1.0" encoding="UTF-8"?>
<!-- Shows "favor.xml" as a page of links, one favourite a line. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8"/>
  <xsl:template match="/Favorite">
    <html>
      <head><title>Favourites</title></head>
      <body style="font-size:28px">
        <xsl:for-each select="Link">
          <p><a href="{URL}"><xsl:value-of select="Name"/></a></p>
        </xsl:for-each>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
