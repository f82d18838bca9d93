use hotel
go
select * from rooms where name = 'GO'
  GO  
GO 5
print 'x'go;
-- go
go
